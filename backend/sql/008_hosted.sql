-- On a hosted deployment the accounts live in auth.users: mirror them into halvo.accounts so the
-- procedures know their ids and login addresses. Does nothing where auth.users does not exist.
DO $$
BEGIN
  IF to_regclass('auth.users') IS NULL THEN
    RETURN;
  END IF;
  DROP TRIGGER IF EXISTS halvo_mirror_account ON auth.users;
  CREATE TRIGGER halvo_mirror_account AFTER INSERT OR DELETE OR UPDATE OF email, email_confirmed_at ON auth.users
    FOR EACH ROW EXECUTE FUNCTION halvo.mirror_auth_user();
  PERFORM halvo.mirror_auth_users();
END
$$;

-- Nobody signs up into the synthetic username domain on a hosted project: the auth service's
-- insert (or address change) needs the administrator's grant (halvo.admin_allow_username).
DO $$
BEGIN
  IF to_regclass('auth.users') IS NULL THEN
    RETURN;
  END IF;
  DROP TRIGGER IF EXISTS halvo_guard_username ON auth.users;
  CREATE TRIGGER halvo_guard_username BEFORE INSERT OR UPDATE OF email ON auth.users
    FOR EACH ROW EXECUTE FUNCTION halvo.guard_username_address();
END
$$;

-- A hosted project's storage: the private bucket "halvo-sync" (objects of at most 25,000,000
-- bytes), uploads only under the caller's own account id and a media key, reads of the caller's
-- own objects and of those a shared project lets it read. No policy allows an update or a
-- deletion, so a stored object is never replaced. The storage service keeps the bytes outside
-- the database, so the key's hash is proved by every client on download, not here.
DO $$
BEGIN
  IF to_regclass('storage.buckets') IS NOT NULL THEN
    INSERT INTO storage.buckets(id, name, public, file_size_limit, allowed_mime_types)
    VALUES ('halvo-sync', 'halvo-sync', false, 25000000, ARRAY['application/octet-stream'])
    ON CONFLICT (id) DO UPDATE SET public = false, file_size_limit = EXCLUDED.file_size_limit,
      allowed_mime_types = EXCLUDED.allowed_mime_types;
  END IF;
  IF to_regclass('storage.objects') IS NULL THEN
    RETURN;
  END IF;
  DROP TRIGGER IF EXISTS halvo_note_object ON storage.objects;
  CREATE TRIGGER halvo_note_object AFTER INSERT OR DELETE OR UPDATE OF bucket_id, name ON storage.objects
    FOR EACH ROW EXECUTE FUNCTION halvo.note_hosted_object();
  INSERT INTO halvo.hosted_objects(owner_id, media_key, created_at)
  SELECT split_part(o.name, '/', 1)::uuid, split_part(o.name, '/', 2), coalesce(o.created_at, now())
  FROM storage.objects o
  WHERE o.bucket_id = 'halvo-sync' AND halvo.is_object_name(o.name)
  ON CONFLICT (owner_id, media_key) DO NOTHING;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'authenticated') THEN
    GRANT EXECUTE ON FUNCTION halvo.hosted_may_write(text), halvo.hosted_may_read(text) TO authenticated;
    DROP POLICY IF EXISTS halvo_sync_upload ON storage.objects;
    CREATE POLICY halvo_sync_upload ON storage.objects FOR INSERT TO authenticated
      WITH CHECK (bucket_id = 'halvo-sync' AND halvo.hosted_may_write(name));
    DROP POLICY IF EXISTS halvo_sync_read ON storage.objects;
    CREATE POLICY halvo_sync_read ON storage.objects FOR SELECT TO authenticated
      USING (bucket_id = 'halvo-sync' AND halvo.hosted_may_read(name));
  END IF;
END
$$;
