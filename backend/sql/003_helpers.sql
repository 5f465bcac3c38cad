-- Internal helpers. Messages raised with HINT 'halvo' are written for users and may be shown as
-- they are; the server replaces every other database message by a fixed text.

-- The signed-in account of the current request: the development server sets halvo.uid per
-- transaction; a hosted deployment passes the JWT claims instead. Any session may set a custom
-- setting, so halvo.uid counts only on the development server's own login (halvo_server); on
-- every other connection only the claims decide.
CREATE OR REPLACE FUNCTION halvo.current_uid() RETURNS uuid
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v text := CASE WHEN session_user = 'halvo_server' THEN nullif(current_setting('halvo.uid', true), '') END;
BEGIN
  IF v IS NULL THEN
    v := nullif(current_setting('request.jwt.claim.sub', true), '');
  END IF;
  IF v IS NULL THEN
    v := nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub';
  END IF;
  IF v IS NULL OR v !~* '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' THEN
    RETURN NULL;
  END IF;
  RETURN v::uuid;
END
$$;

CREATE OR REPLACE FUNCTION halvo.fail(code text, message text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = code, MESSAGE = message, HINT = 'halvo';
END
$$;

CREATE OR REPLACE FUNCTION halvo.require_uid() RETURNS uuid
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.current_uid();
BEGIN
  IF uid IS NULL OR NOT EXISTS (SELECT 1 FROM halvo.accounts WHERE id = uid) THEN
    PERFORM halvo.fail('42501', 'Sign in required.');
  END IF;
  RETURN uid;
END
$$;

-- The domain that turns a username into its login address. Change it only together with the
-- client's constant (docs/login-domain.md).
CREATE OR REPLACE FUNCTION halvo.login_domain() RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT 'users.zurirehalvo.invalid'::text
$$;

-- The library root record's project id, the same on every device and account:
-- the first 16 bytes of SHA-256("ZurireHalvo.Library").
CREATE OR REPLACE FUNCTION halvo.library_root_id() RETURNS uuid
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT encode(substring(sha256(convert_to('ZurireHalvo.Library', 'UTF8')) FROM 1 FOR 16), 'hex')::uuid
$$;

CREATE OR REPLACE FUNCTION halvo.is_media_key(k text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT k IS NOT NULL AND k ~ '^[0-9a-f]{64}$'
$$;

CREATE OR REPLACE FUNCTION halvo.is_uuid_text(t text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT t IS NOT NULL AND t ~* '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$'
$$;

-- The login address of an identity as typed: an e-mail address, or a username, which gets the
-- synthetic domain. NULL when it is neither.
CREATE OR REPLACE FUNCTION halvo.identity_email(identity text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE
    WHEN t IS NULL OR t = '' THEN NULL
    WHEN position('@' IN t) > 0 THEN t
    WHEN t ~ '^[a-z][a-z0-9_-]{2,31}$' THEN t || '@' || halvo.login_domain()
    ELSE NULL
  END
  -- White space only: PostgreSQL reads E'\v' as a plain "v", so the vertical tab is chr(11).
  FROM (SELECT lower(btrim(identity, E' \t\r\n\f' || chr(11))) AS t) s
$$;

-- Active membership of an account in the space of a project: its role, or NULL.
CREATE OR REPLACE FUNCTION halvo.active_role(p_project uuid, p_user uuid) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT m.role FROM halvo.spaces s JOIN halvo.members m ON m.shared_id = s.shared_id
  WHERE s.project_id = p_project AND m.user_id = p_user AND m.active
$$;

-- The shared-media rule: the caller may read owner's object for key when owner is the caller, or
-- when owner referred to key in a shared project in which the caller is an active member.
CREATE OR REPLACE FUNCTION halvo.may_read_media(p_caller uuid, p_owner uuid, p_key text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_caller IS NOT NULL AND p_owner IS NOT NULL AND halvo.is_media_key(p_key) AND (
    p_caller = p_owner OR EXISTS (
      SELECT 1 FROM halvo.media_refs r
      JOIN halvo.spaces s ON s.project_id = r.project_id
      JOIN halvo.members m ON m.shared_id = s.shared_id AND m.user_id = p_caller AND m.active
      JOIN halvo.members o ON o.shared_id = s.shared_id AND o.user_id = p_owner
      WHERE r.media_key = p_key AND r.uploader_id = p_owner))
$$;

-- Every media key an operation refers to: the string value of /imageKey and the keys of the
-- originals of a /scriptDocument; any other 64-hex string value counts too, to be safe.
CREATE OR REPLACE FUNCTION halvo.op_media_keys(op jsonb) RETURNS SETOF text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  WITH RECURSIVE walk(v) AS (
    SELECT op -> 'value'
    UNION ALL
    SELECT c.value FROM walk,
      LATERAL (
        SELECT e.value FROM jsonb_each(CASE WHEN jsonb_typeof(walk.v) = 'object' THEN walk.v ELSE '{}'::jsonb END) e
        UNION ALL
        SELECT a.value FROM jsonb_array_elements(CASE WHEN jsonb_typeof(walk.v) = 'array' THEN walk.v ELSE '[]'::jsonb END) a
      ) c
  )
  SELECT DISTINCT v #>> '{}' FROM walk
  WHERE jsonb_typeof(v) = 'string' AND (v #>> '{}') ~ '^[0-9a-f]{64}$'
$$;

-- An operation text as json for its checks. PostgreSQL's JSON functions refuse the escape of
-- U+0000, which a text may hold; it is read as U+0001 instead, which no check tells apart (ids,
-- kinds, paths and media keys contain neither; only two keys of one object that differ just there
-- would count as repeated). The stored text is always the one pushed.
CREATE OR REPLACE FUNCTION halvo.op_json(p_text text) RETURNS json
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT replace(p_text, E'\\u0000', E'\\u0001')::json
$$;
