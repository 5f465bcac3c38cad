-- The nine remote procedures. Each runs as its owner with a fixed search_path, takes the caller
-- from halvo.current_uid() and enforces every role rule itself.

CREATE OR REPLACE FUNCTION halvo.uuid_upper(u uuid) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$ SELECT upper(u::text) $$;

-- The latest notice of a space written by someone other than the caller, as a SharedProjectUpdate.
CREATE OR REPLACE FUNCTION halvo.latest_update(p_shared uuid, p_caller uuid) RETURNS json
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT json_build_object('projectID', halvo.uuid_upper(s.project_id), 'sequence', n.sequence,
                           'actorID', halvo.uuid_upper(n.actor_id), 'identity', a.email)
  FROM halvo.notices n
  JOIN halvo.spaces s ON s.shared_id = n.shared_id
  JOIN halvo.accounts a ON a.id = n.actor_id
  WHERE n.shared_id = p_shared AND n.actor_id <> p_caller
  ORDER BY n.sequence DESC LIMIT 1
$$;

-- Appends operations (in the given order) to an account's feed under its row lock, which is held
-- to commit: feed sequence numbers of one account commit in ascending order.
CREATE OR REPLACE FUNCTION halvo.feed_append(p_account uuid, p_ops uuid[]) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  fresh uuid[];
  base bigint;
BEGIN
  SELECT coalesce(array_agg(o.id ORDER BY o.i), '{}') INTO fresh
  FROM unnest(p_ops) WITH ORDINALITY AS o(id, i)
  WHERE NOT EXISTS (SELECT 1 FROM halvo.feed f WHERE f.account_id = p_account AND f.op_id = o.id);
  IF cardinality(fresh) = 0 THEN
    RETURN;
  END IF;
  UPDATE halvo.accounts SET feed_counter = feed_counter + cardinality(fresh)
  WHERE id = p_account RETURNING feed_counter - cardinality(fresh) INTO base;
  INSERT INTO halvo.feed(account_id, seq, op_id)
  SELECT p_account, base + o.i, o.id FROM unnest(fresh) WITH ORDINALITY AS o(id, i);
END
$$;

CREATE OR REPLACE FUNCTION halvo.is_uuid_value(v jsonb) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(jsonb_typeof(v) = 'string' AND halvo.is_uuid_text(v #>> '{}'), false)
$$;

-- Null or an array of UUID texts, none twice in any letter case.
CREATE OR REPLACE FUNCTION halvo.is_uuid_list(v jsonb, allow_null boolean) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN jsonb_typeof(v) = 'null' THEN allow_null
    WHEN jsonb_typeof(v) <> 'array' THEN false
    ELSE NOT EXISTS (SELECT 1 FROM jsonb_array_elements(v) e WHERE NOT halvo.is_uuid_value(e))
      AND (SELECT count(*) = count(DISTINCT (e #>> '{}')::uuid) FROM jsonb_array_elements(v) e)
  END
$$;

-- Whether a JSON number literal is one the clients read: an integer within the signed or unsigned
-- 64-bit range, or another number within the range of a double (smaller ones read as 0).
CREATE OR REPLACE FUNCTION halvo.json_number_ok(t text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  m text[];
  e bigint;
  mag bigint;
BEGIN
  IF t ~ '^-?[0-9]+$' THEN
    RETURN length(t) <= 21 AND t::numeric BETWEEN -9223372036854775808 AND 18446744073709551615;
  END IF;
  m := regexp_match(t, '^-?([0-9]+)(?:\.([0-9]+))?(?:[eE]([+-]?[0-9]+))?$');
  IF m IS NULL THEN
    RETURN false;
  END IF;
  IF ltrim(m[1] || coalesce(m[2], ''), '0') = '' THEN
    RETURN true;
  END IF;
  IF length(coalesce(m[3], '')) > 12 THEN
    RETURN m[3] LIKE '-%';
  END IF;
  e := coalesce(m[3], '0')::bigint;
  -- Decimal exponent of the leading digit.
  IF ltrim(m[1], '0') <> '' THEN
    mag := length(ltrim(m[1], '0')) - 1 + e;
  ELSE
    mag := -(length(m[2]) - length(ltrim(m[2], '0'))) - 1 + e;
  END IF;
  IF mag <> 308 THEN
    RETURN mag < 308;
  END IF;
  RETURN abs(t::numeric) <= 1.7976931348623157e308;
END
$$;

-- Whether an operation text follows the operation format as strictly as the clients read it
-- (docs/sync-operations.md). A text they refuse would end the pull of every account holding it,
-- and a repeated key would let the role checks here read other values than the clients do.
CREATE OR REPLACE FUNCTION halvo.op_format_ok(p_text text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  t json;
  j jsonb;
  keys text[];
  kind text;
  path text;
  orders text[];
  root uuid := halvo.library_root_id();
BEGIN
  BEGIN
    t := halvo.op_json(p_text);
  EXCEPTION WHEN others THEN
    RETURN false;
  END;
  IF json_typeof(t) <> 'object' THEN
    RETURN false;
  END IF;
  -- The json type keeps repeated keys, which jsonb would fold into the last one. Nesting: at
  -- most 256 levels of objects and arrays, the operation itself being the first.
  IF EXISTS (
      WITH RECURSIVE walk(v, d) AS (
        SELECT t, 1
        UNION ALL
        SELECT c.v, walk.d + 1 FROM walk,
          LATERAL (
            SELECT e.value FROM json_each(CASE WHEN json_typeof(walk.v) = 'object' THEN walk.v ELSE '{}'::json END) e
            UNION ALL
            SELECT a.value FROM json_array_elements(CASE WHEN json_typeof(walk.v) = 'array' THEN walk.v ELSE '[]'::json END) a
          ) c(v)
        WHERE walk.d <= 256 AND json_typeof(c.v) IN ('object', 'array')
      )
      SELECT 1 FROM walk
      WHERE walk.d > 256
         OR (json_typeof(walk.v) = 'object'
             AND (SELECT count(*) <> count(DISTINCT x) FROM json_object_keys(walk.v) x))) THEN
    RETURN false;
  END IF;
  -- Number literals outside strings. Integers of up to 18 digits and decimals without exponent
  -- of up to 300 characters are always in range.
  IF EXISTS (
      SELECT 1 FROM regexp_matches(p_text, '"(?:[^"\\]|\\.)*"|-?[0-9][0-9.eE+-]*', 'g') m(tok)
      WHERE left(m.tok[1], 1) <> '"'
        AND (strpos(m.tok[1], 'e') > 0 OR strpos(m.tok[1], 'E') > 0 OR length(m.tok[1]) > 300
             OR (length(m.tok[1]) > 18 AND strpos(m.tok[1], '.') = 0))
        AND NOT halvo.json_number_ok(m.tok[1])) THEN
    RETURN false;
  END IF;

  SELECT array_agg(x) INTO keys FROM json_object_keys(t) x;
  IF NOT keys <@ ARRAY['deviceID', 'id', 'kind', 'parentID', 'parents', 'path', 'projectID', 'recordID', 'value', 'version']
     OR NOT ARRAY['deviceID', 'id', 'kind', 'parents', 'path', 'projectID', 'recordID', 'value', 'version'] <@ keys THEN
    RETURN false;
  END IF;
  j := t::jsonb;
  IF NOT (halvo.is_uuid_value(j -> 'deviceID') AND halvo.is_uuid_value(j -> 'id')
          AND halvo.is_uuid_value(j -> 'projectID') AND halvo.is_uuid_value(j -> 'recordID')
          AND (NOT j ? 'parentID' OR halvo.is_uuid_value(j -> 'parentID'))
          AND jsonb_typeof(j -> 'version') = 'number' AND btrim((t -> 'version')::text) = '1'
          AND jsonb_typeof(j -> 'kind') = 'string' AND jsonb_typeof(j -> 'path') = 'string'
          AND halvo.is_uuid_list(j -> 'parents', false)
          AND jsonb_array_length(j -> 'parents') <= 100000) THEN
    RETURN false;
  END IF;

  kind := j ->> 'kind';
  orders := CASE kind
    WHEN 'library' THEN '{}'::text[]
    WHEN 'project' THEN ARRAY['acts', 'halvoMembers', 'castMembers', 'callSheetRecords', 'relatedFileRecords']
    WHEN 'act' THEN ARRAY['shots']
    WHEN 'halvo' THEN '{}'::text[]
    WHEN 'cast' THEN '{}'::text[]
    WHEN 'related' THEN '{}'::text[]
    WHEN 'sheet' THEN ARRAY['people']
    WHEN 'shot' THEN ARRAY['takes']
    WHEN 'person' THEN '{}'::text[]
    WHEN 'take' THEN '{}'::text[]
  END;
  IF orders IS NULL THEN
    RETURN false;
  END IF;
  IF kind = 'library' THEN
    IF j ? 'parentID' OR (j ->> 'recordID')::uuid <> root OR (j ->> 'projectID')::uuid <> root THEN
      RETURN false;
    END IF;
  ELSIF NOT j ? 'parentID' THEN
    RETURN false;
  ELSIF kind = 'project' THEN
    IF (j ->> 'projectID')::uuid <> (j ->> 'recordID')::uuid OR (j ->> 'parentID')::uuid <> root THEN
      RETURN false;
    END IF;
  ELSIF (j ->> 'recordID')::uuid IN (root, (j ->> 'projectID')::uuid) THEN
    RETURN false;
  END IF;

  path := j ->> 'path';
  IF path = '@deleted' THEN
    RETURN jsonb_typeof(j -> 'value') = 'boolean';
  ELSIF starts_with(path, '@order/') THEN
    RETURN substr(path, 8) = ANY(orders) AND halvo.is_uuid_list(j -> 'value', true);
  ELSIF starts_with(path, '/') THEN
    RETURN substr(path, 2) ~ '^[A-Za-z0-9]{1,64}$' AND substr(path, 2) <> 'id' AND NOT substr(path, 2) = ANY(orders);
  END IF;
  RETURN false;
END
$$;

-- The advisory lock that orders an account's pushes (shared) against its publishing (exclusive):
-- a push that did not find a project shared must commit before the project's publishing takes
-- the account's operations into the space, or they would stay private.
CREATE OR REPLACE FUNCTION halvo.publish_lock_key(p_account uuid) RETURNS bigint
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT hashtextextended('halvo.publish/' || p_account::text, 0)
$$;

CREATE OR REPLACE FUNCTION public.halvo_sync_pull_review(after_seq bigint, page_size integer)
RETURNS json LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  n integer := least(greatest(coalesce(page_size, 500), 1), 500);
  after bigint := coalesce(after_seq, 0);
  result json;
BEGIN
  WITH page AS (
    SELECT f.seq, o.payload, o.project_id
    FROM halvo.feed f JOIN halvo.ops o ON o.op_id = f.op_id
    WHERE f.account_id = uid AND f.seq > after
    ORDER BY f.seq LIMIT n
  ), updates AS (
    SELECT halvo.latest_update(s.shared_id, uid) AS u, s.project_id
    FROM halvo.spaces s
    JOIN halvo.members m ON m.shared_id = s.shared_id AND m.user_id = uid AND m.active
    WHERE s.project_id IN (SELECT DISTINCT project_id FROM page)
  )
  SELECT json_build_object(
    'payloads', coalesce((SELECT json_agg(payload ORDER BY seq) FROM page), '[]'::json),
    'cursor', coalesce((SELECT max(seq) FROM page), after),
    'externalUpdates', coalesce((SELECT json_agg(u ORDER BY project_id) FROM updates WHERE u IS NOT NULL), '[]'::json))
  INTO result;
  RETURN result;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_sync_push(payloads text[])
RETURNS json LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  cnt integer := coalesce(cardinality(payloads), 0);
  ids uuid[] := '{}';
  projects uuid[] := '{}';
  deletions boolean[] := '{}';
  libraries boolean[] := '{}';
  docs jsonb[] := '{}';
  j jsonb;
  p text;
  i integer;
  sp record;
  role text;
  fresh uuid[];
  acc record;
  locked_projects uuid[] := '{}';
  locked_spaces uuid[] := '{}';
BEGIN
  IF payloads IS NULL OR cnt > 500 THEN
    PERFORM halvo.fail('22023', 'A push carries at most 500 operations.');
  END IF;
  FOR i IN 1 .. cnt LOOP
    p := payloads[i];
    IF p IS NULL OR octet_length(p) > 64000000 THEN
      PERFORM halvo.fail('22023', 'An operation is missing or too large.');
    END IF;
    BEGIN
      j := halvo.op_json(p)::jsonb;
    EXCEPTION WHEN others THEN
      PERFORM halvo.fail('22023', 'An operation is not valid JSON.');
    END;
    IF jsonb_typeof(j) <> 'object' OR NOT halvo.is_uuid_text(j ->> 'id')
       OR NOT halvo.is_uuid_text(j ->> 'projectID') OR jsonb_typeof(j -> 'kind') IS DISTINCT FROM 'string' THEN
      PERFORM halvo.fail('22023', 'An operation lacks its id, kind or project.');
    END IF;
    IF NOT halvo.op_format_ok(p) THEN
      PERFORM halvo.fail('22023', 'An operation does not follow the operation format.');
    END IF;
    ids := ids || (j ->> 'id')::uuid;
    projects := projects || (j ->> 'projectID')::uuid;
    libraries := libraries || (j ->> 'kind' = 'library');
    deletions := deletions || (j ->> 'kind' = 'project' AND j ->> 'path' = '@deleted' AND j -> 'value' = 'true'::jsonb);
    docs := docs || j;
  END LOOP;

  PERFORM pg_advisory_xact_lock_shared(halvo.publish_lock_key(uid));

  -- Shared spaces touched, locked in id order before any account row.
  FOR sp IN
    SELECT s.shared_id, s.project_id FROM halvo.spaces s
    WHERE s.project_id IN (SELECT x.p FROM unnest(projects, libraries) AS x(p, lib) WHERE NOT x.lib)
    ORDER BY s.shared_id FOR UPDATE
  LOOP
    locked_projects := locked_projects || sp.project_id;
    locked_spaces := locked_spaces || sp.shared_id;
    role := halvo.active_role(sp.project_id, uid);
    IF role IS NULL OR role NOT IN ('owner', 'editor') THEN
      PERFORM halvo.fail('42501', 'This account may not change a shared project in this push.');
    END IF;
    IF role <> 'owner' AND EXISTS (
        SELECT 1 FROM unnest(projects, deletions) AS x(p, d) WHERE x.p = sp.project_id AND x.d) THEN
      PERFORM halvo.fail('42501', 'Only the owner may delete a shared project.');
    END IF;
  END LOOP;

  -- Re-delivered operations must be identical; a changed text under a known id is refused.
  IF EXISTS (
      SELECT 1 FROM unnest(ids, payloads) AS x(id, txt)
      JOIN halvo.ops o ON o.op_id = x.id WHERE o.payload <> x.txt)
     OR EXISTS (
      SELECT 1 FROM unnest(ids, payloads) AS x(id, txt)
      GROUP BY x.id HAVING count(DISTINCT x.txt) > 1) THEN
    PERFORM halvo.fail('23505', 'An operation with this id is already stored with other content.');
  END IF;

  -- New operations, first occurrence of each id, in push order.
  WITH input AS (
    SELECT DISTINCT ON (x.id) x.id, x.txt, x.p, x.lib, x.i
    FROM unnest(ids, payloads, projects, libraries) WITH ORDINALITY AS x(id, txt, p, lib, i)
    WHERE NOT EXISTS (SELECT 1 FROM halvo.ops o WHERE o.op_id = x.id)
    ORDER BY x.id, x.i
  ), inserted AS (
    INSERT INTO halvo.ops(op_id, author_id, project_id, shared_id, payload)
    SELECT input.id, uid, input.p,
      -- Only spaces checked and locked above: one published meanwhile does not take these in.
      CASE WHEN input.lib THEN NULL
           ELSE (SELECT l.s FROM unnest(locked_projects, locked_spaces) AS l(p, s) WHERE l.p = input.p) END,
      input.txt
    FROM input ORDER BY input.i
    RETURNING op_id, shared_id
  )
  SELECT coalesce(array_agg(op_id), '{}') INTO fresh FROM inserted;

  INSERT INTO halvo.media_refs(project_id, media_key, uploader_id)
  SELECT DISTINCT x.p, k.key, uid
  FROM unnest(ids, projects, docs) AS x(id, p, doc), LATERAL halvo.op_media_keys(x.doc) AS k(key)
  WHERE x.id = ANY(fresh)
  ON CONFLICT DO NOTHING;

  -- One change counter step and notice per shared space that received new operations.
  WITH bumped AS (
    UPDATE halvo.spaces s SET sequence = s.sequence + 1
    WHERE s.shared_id IN (SELECT o.shared_id FROM halvo.ops o WHERE o.op_id = ANY(fresh) AND o.shared_id IS NOT NULL)
    RETURNING s.shared_id, s.sequence
  )
  INSERT INTO halvo.notices(shared_id, sequence, actor_id) SELECT shared_id, sequence, uid FROM bumped;

  -- Fan-out: the caller's own feed gets every pushed operation it does not hold yet; every other
  -- active member of a space gets its new operations. Account rows are locked in id order.
  FOR acc IN
    SELECT t.account_id, array_agg(t.id ORDER BY t.i) AS ops FROM (
      SELECT uid AS account_id, x.id, min(x.i) AS i
      FROM unnest(ids) WITH ORDINALITY AS x(id, i) GROUP BY x.id
      UNION ALL
      SELECT m.user_id, x.id, x.i
      FROM unnest(ids) WITH ORDINALITY AS x(id, i)
      JOIN halvo.ops o ON o.op_id = x.id AND o.shared_id IS NOT NULL
      JOIN halvo.members m ON m.shared_id = o.shared_id AND m.active AND m.user_id <> uid
      WHERE x.id = ANY(fresh)
    ) t GROUP BY t.account_id ORDER BY t.account_id
  LOOP
    PERFORM halvo.feed_append(acc.account_id, acc.ops);
  END LOOP;

  RETURN json_build_object('acknowledged',
    coalesce((SELECT json_agg(halvo.uuid_upper(x.id) ORDER BY x.i) FROM unnest(ids) WITH ORDINALITY AS x(id, i)), '[]'::json));
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_review_accept(reviews jsonb)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
BEGIN
  IF jsonb_typeof(reviews) IS DISTINCT FROM 'array' OR EXISTS (
      SELECT 1 FROM jsonb_array_elements(reviews) r(v)
      WHERE jsonb_typeof(r.v) <> 'object' OR NOT halvo.is_uuid_text(r.v ->> 'projectID')
         OR jsonb_typeof(r.v -> 'sequence') IS DISTINCT FROM 'number'
         OR (r.v ->> 'sequence') !~ '^-?[0-9]{1,18}$') THEN
    PERFORM halvo.fail('22023', 'Reviews are a list of projectID and sequence.');
  END IF;
  UPDATE halvo.members m
  SET approved_sequence = greatest(m.approved_sequence, least(r.seq, s.sequence))
  FROM (SELECT (v ->> 'projectID')::uuid AS project, max((v ->> 'sequence')::bigint) AS seq
        FROM jsonb_array_elements(reviews) v GROUP BY 1) r
  JOIN halvo.spaces s ON s.project_id = r.project
  WHERE m.shared_id = s.shared_id AND m.user_id = uid AND m.active;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_list()
RETURNS json LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  result json;
BEGIN
  SELECT coalesce(json_agg(json_build_object(
      'sharedID', halvo.uuid_upper(s.shared_id), 'projectID', halvo.uuid_upper(s.project_id),
      'ownerID', halvo.uuid_upper(s.owner_id), 'role', m.role, 'active', m.active,
      'revision', m.revision) ORDER BY s.project_id), '[]'::json)
  INTO result
  FROM halvo.members m JOIN halvo.spaces s ON s.shared_id = m.shared_id
  WHERE m.user_id = uid;
  RETURN result;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_overview()
RETURNS json LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  result json;
BEGIN
  SELECT coalesce(json_agg(json_strip_nulls(json_build_object(
      'projectID', halvo.uuid_upper(s.project_id),
      'sharedID', halvo.uuid_upper(s.shared_id),
      'members', (SELECT coalesce(json_agg(json_build_object(
                      'userID', halvo.uuid_upper(a.id), 'identity', a.email, 'role', o.role, 'active', o.active)
                    ORDER BY (o.role = 'owner') DESC, a.email), '[]'::json)
                  FROM halvo.members o JOIN halvo.accounts a ON a.id = o.user_id
                  WHERE o.shared_id = s.shared_id AND o.active),
      'update', halvo.latest_update(s.shared_id, uid),
      'approvedSequence', m.approved_sequence)) ORDER BY s.project_id), '[]'::json)
  INTO result
  FROM halvo.members m JOIN halvo.spaces s ON s.shared_id = m.shared_id
  WHERE m.user_id = uid AND m.active;
  RETURN result;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_publish(target_project uuid)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  sid uuid;
  owner uuid;
BEGIN
  IF target_project IS NULL OR target_project = '00000000-0000-0000-0000-000000000000'::uuid
     OR target_project = halvo.library_root_id() THEN
    PERFORM halvo.fail('22023', 'This project cannot be shared.');
  END IF;
  PERFORM pg_advisory_xact_lock(halvo.publish_lock_key(uid));
  INSERT INTO halvo.spaces(project_id, owner_id) VALUES (target_project, uid)
  ON CONFLICT (project_id) DO NOTHING RETURNING shared_id INTO sid;
  IF sid IS NULL THEN
    SELECT s.shared_id, s.owner_id INTO sid, owner FROM halvo.spaces s
    WHERE s.project_id = target_project FOR UPDATE;
    IF owner = uid THEN
      RETURN;
    END IF;
    PERFORM halvo.fail('42501', 'This project is already shared by another account.');
  END IF;
  INSERT INTO halvo.members(shared_id, user_id, role, active, revision) VALUES (sid, uid, 'owner', true, 1);
  -- The owner's operations of the project become the space's history.
  UPDATE halvo.ops o SET shared_id = sid
  WHERE o.project_id = target_project AND o.shared_id IS NULL
    AND EXISTS (SELECT 1 FROM halvo.feed f WHERE f.account_id = uid AND f.op_id = o.op_id);
END
$$;

-- The caller must be the space's active owner. Returns the space's owner id.
CREATE OR REPLACE FUNCTION halvo.lock_owned_space(p_shared uuid, p_caller uuid) RETURNS uuid
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  owner uuid;
BEGIN
  SELECT s.owner_id INTO owner FROM halvo.spaces s WHERE s.shared_id = p_shared FOR UPDATE;
  IF owner IS NULL OR owner <> p_caller OR NOT EXISTS (
      SELECT 1 FROM halvo.members m
      WHERE m.shared_id = p_shared AND m.user_id = p_caller AND m.role = 'owner' AND m.active) THEN
    PERFORM halvo.fail('42501', 'Only the owner can change the members of a shared project.');
  END IF;
  RETURN owner;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_set_member(identity text, member_role text, target_shared uuid)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  owner uuid := halvo.lock_owned_space(target_shared, uid);
  target uuid;
  was_active boolean;
BEGIN
  IF member_role IS NULL OR member_role NOT IN ('editor', 'viewer') THEN
    PERFORM halvo.fail('22023', 'A member is an editor or a viewer.');
  END IF;
  SELECT a.id INTO target FROM halvo.accounts a
  WHERE a.email = halvo.identity_email(identity) AND a.confirmed_at IS NOT NULL;
  IF target IS NULL THEN
    PERFORM halvo.fail('P0001', 'No account with this identity can be added.');
  END IF;
  IF target = owner THEN
    PERFORM halvo.fail('42501', 'The owner''s role cannot be changed.');
  END IF;
  SELECT m.active INTO was_active FROM halvo.members m
  WHERE m.shared_id = target_shared AND m.user_id = target FOR UPDATE;
  IF NOT FOUND THEN
    INSERT INTO halvo.members(shared_id, user_id, role, active, revision)
    VALUES (target_shared, target, member_role, true, 1);
    was_active := false;
  ELSE
    UPDATE halvo.members m SET role = member_role, active = true, revision = m.revision + 1
    WHERE m.shared_id = target_shared AND m.user_id = target;
  END IF;
  IF NOT was_active THEN
    -- Joining: the whole history of the space enters the member's feed.
    PERFORM halvo.feed_append(target, (
      SELECT coalesce(array_agg(o.op_id ORDER BY o.ord), '{}') FROM halvo.ops o WHERE o.shared_id = target_shared));
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_shared_remove_member(target_member uuid, target_shared uuid)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  owner uuid := halvo.lock_owned_space(target_shared, uid);
BEGIN
  IF target_member = owner THEN
    PERFORM halvo.fail('42501', 'The owner cannot be removed.');
  END IF;
  UPDATE halvo.members m SET active = false, revision = m.revision + 1
  WHERE m.shared_id = target_shared AND m.user_id = target_member AND m.active;
  IF NOT FOUND AND NOT EXISTS (
      SELECT 1 FROM halvo.members m WHERE m.shared_id = target_shared AND m.user_id = target_member) THEN
    PERFORM halvo.fail('P0001', 'No such member.');
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.halvo_sync_image_path(image_key text)
RETURNS json LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  path text;
BEGIN
  IF NOT halvo.is_media_key(image_key) THEN
    PERFORM halvo.fail('22023', 'An image key is 64 lowercase hexadecimal characters.');
  END IF;
  -- The earliest stored copy among the uploaders whose copy the caller may read.
  SELECT lower(r.uploader_id::text) || '/' || image_key INTO path
  FROM (SELECT DISTINCT x.uploader_id FROM halvo.media_refs x
        WHERE x.media_key = image_key AND x.uploader_id <> uid) r,
    LATERAL (SELECT halvo.object_created(r.uploader_id, image_key) AS t) c
  WHERE c.t IS NOT NULL AND halvo.may_read_media(uid, r.uploader_id, image_key)
  ORDER BY c.t, r.uploader_id LIMIT 1;
  RETURN json_build_object('path', path);
END
$$;
