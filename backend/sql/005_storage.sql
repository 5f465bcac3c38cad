-- Object storage of bucket "halvo-sync" and resumable uploads, for the signed-in account.

-- The bytes of owner's object for key when the caller may read it; NULL otherwise, so that a
-- refused read and an absent object look the same.
CREATE OR REPLACE FUNCTION halvo.storage_read(p_owner uuid, p_key text) RETURNS bytea
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  b bytea;
BEGIN
  IF NOT halvo.may_read_media(uid, p_owner, p_key) THEN
    RETURN NULL;
  END IF;
  SELECT o.bytes INTO b FROM halvo.objects o WHERE o.owner_id = p_owner AND o.media_key = p_key;
  RETURN b;
END
$$;

CREATE OR REPLACE FUNCTION halvo.upload_create(p_key text, p_length bigint, p_ttl integer, p_upsert boolean)
RETURNS uuid LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  id uuid;
BEGIN
  IF NOT halvo.is_media_key(p_key) THEN
    PERFORM halvo.fail('22023', 'The object name must be the account id and a media key.');
  END IF;
  IF p_length IS NULL OR p_length < 0 OR p_length > 25000000 THEN
    PERFORM halvo.fail('22023', 'The upload length is out of range.');
  END IF;
  IF NOT coalesce(p_upsert, false)
     AND EXISTS (SELECT 1 FROM halvo.objects o WHERE o.owner_id = uid AND o.media_key = p_key) THEN
    PERFORM halvo.fail('23505', 'The resource already exists.');
  END IF;
  DELETE FROM halvo.uploads u WHERE u.owner_id = uid AND u.expires_at < now() - interval '1 day';
  INSERT INTO halvo.uploads(owner_id, media_key, length, expires_at)
  VALUES (uid, p_key, p_length, now() + make_interval(secs => p_ttl))
  RETURNING uploads.id INTO id;
  RETURN id;
END
$$;

-- status: open, gone (expired or dropped), or no row when the upload is unknown to the caller.
CREATE OR REPLACE FUNCTION halvo.upload_state(p_id uuid)
RETURNS TABLE(length bigint, upload_offset bigint, status text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT u.length, u."offset",
    CASE WHEN u.state = 'open' AND u.expires_at > now() THEN 'open'
         WHEN u.state = 'done' THEN 'done' ELSE 'gone' END
  FROM halvo.uploads u WHERE u.id = p_id AND u.owner_id = halvo.require_uid()
$$;

-- Appends a chunk at p_offset. status: ok, complete, dropped (the bytes did not hash to the key;
-- the upload is gone), conflict (wrong offset), gone, too_long, or missing.
CREATE OR REPLACE FUNCTION halvo.upload_append(p_id uuid, p_offset bigint, p_chunk bytea)
RETURNS TABLE(new_offset bigint, status text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  uid uuid := halvo.require_uid();
  u halvo.uploads%ROWTYPE;
BEGIN
  SELECT * INTO u FROM halvo.uploads x WHERE x.id = p_id AND x.owner_id = uid FOR UPDATE;
  IF NOT FOUND THEN
    new_offset := NULL; status := 'missing'; RETURN NEXT; RETURN;
  END IF;
  IF u.state <> 'open' OR u.expires_at <= now() THEN
    new_offset := u."offset"; status := 'gone'; RETURN NEXT; RETURN;
  END IF;
  IF p_offset <> u."offset" THEN
    new_offset := u."offset"; status := 'conflict'; RETURN NEXT; RETURN;
  END IF;
  IF u."offset" + octet_length(p_chunk) > u.length THEN
    new_offset := u."offset"; status := 'too_long'; RETURN NEXT; RETURN;
  END IF;
  u.data := u.data || p_chunk;
  u."offset" := u."offset" + octet_length(p_chunk);
  IF u."offset" < u.length THEN
    UPDATE halvo.uploads x SET data = u.data, "offset" = u."offset" WHERE x.id = p_id;
    new_offset := u."offset"; status := 'ok'; RETURN NEXT; RETURN;
  END IF;
  IF encode(sha256(u.data), 'hex') <> u.media_key THEN
    UPDATE halvo.uploads x SET data = ''::bytea, state = 'dropped' WHERE x.id = p_id;
    new_offset := u."offset"; status := 'dropped'; RETURN NEXT; RETURN;
  END IF;
  INSERT INTO halvo.objects(owner_id, media_key, bytes) VALUES (uid, u.media_key, u.data)
  ON CONFLICT (owner_id, media_key) DO NOTHING;
  UPDATE halvo.uploads x SET data = ''::bytea, "offset" = u."offset", state = 'done' WHERE x.id = p_id;
  new_offset := u."offset"; status := 'complete'; RETURN NEXT;
END
$$;

-- When owner's object for key was stored, here or in a hosted project's storage; NULL when it
-- is stored nowhere.
CREATE OR REPLACE FUNCTION halvo.object_created(p_owner uuid, p_key text) RETURNS timestamptz
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT min(t) FROM (
    SELECT o.created_at AS t FROM halvo.objects o WHERE o.owner_id = p_owner AND o.media_key = p_key
    UNION ALL
    SELECT h.created_at FROM halvo.hosted_objects h WHERE h.owner_id = p_owner AND h.media_key = p_key
  ) s
$$;

-- A hosted project's storage policies for bucket "halvo-sync". Object names are the owner's
-- lower-case account id, "/" and a media key.
CREATE OR REPLACE FUNCTION halvo.is_object_name(p_name text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_name IS NOT NULL
    AND p_name ~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/[0-9a-f]{64}$'
$$;

-- The caller stores objects under its own account id only.
CREATE OR REPLACE FUNCTION halvo.hosted_may_write(p_name text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT coalesce(halvo.is_object_name(p_name)
    AND split_part(p_name, '/', 1) = halvo.current_uid()::text, false)
$$;

-- The caller reads its own objects and, through a shared project, what may_read_media allows.
CREATE OR REPLACE FUNCTION halvo.hosted_may_read(p_name text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN halvo.is_object_name(p_name)
    THEN halvo.may_read_media(halvo.current_uid(), split_part(p_name, '/', 1)::uuid, split_part(p_name, '/', 2))
    ELSE false END
$$;

-- Trigger on a hosted project's storage.objects: keeps halvo.hosted_objects in step with the
-- objects of bucket "halvo-sync".
CREATE OR REPLACE FUNCTION halvo.note_hosted_object() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.bucket_id = 'halvo-sync' AND halvo.is_object_name(OLD.name) THEN
    DELETE FROM halvo.hosted_objects h
    WHERE h.owner_id = split_part(OLD.name, '/', 1)::uuid AND h.media_key = split_part(OLD.name, '/', 2);
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.bucket_id = 'halvo-sync' AND halvo.is_object_name(NEW.name) THEN
    INSERT INTO halvo.hosted_objects(owner_id, media_key)
    VALUES (split_part(NEW.name, '/', 1)::uuid, split_part(NEW.name, '/', 2))
    ON CONFLICT (owner_id, media_key) DO NOTHING;
  END IF;
  RETURN NULL;
END
$$;
