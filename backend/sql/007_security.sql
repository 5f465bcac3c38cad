-- Row-level security on every table and the privileges of each role. The roles have no table
-- privileges: every read and write goes through the SECURITY DEFINER functions above. The
-- policies are a second line: should a table privilege ever be granted, an account still sees
-- only its own rows.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['accounts', 'refresh_tokens', 'access_tokens', 'spaces', 'members',
                           'notices', 'ops', 'feed', 'media_refs', 'objects', 'uploads',
                           'username_grants', 'hosted_objects'] LOOP
    EXECUTE format('ALTER TABLE halvo.%I ENABLE ROW LEVEL SECURITY', t);
  END LOOP;
END
$$;

DROP POLICY IF EXISTS own_account ON halvo.accounts;
CREATE POLICY own_account ON halvo.accounts FOR SELECT USING (id = halvo.current_uid());
DROP POLICY IF EXISTS no_tokens ON halvo.refresh_tokens;
CREATE POLICY no_tokens ON halvo.refresh_tokens USING (false);
DROP POLICY IF EXISTS no_tokens ON halvo.access_tokens;
CREATE POLICY no_tokens ON halvo.access_tokens USING (false);
DROP POLICY IF EXISTS member_spaces ON halvo.spaces;
CREATE POLICY member_spaces ON halvo.spaces FOR SELECT USING (EXISTS (
  SELECT 1 FROM halvo.members m WHERE m.shared_id = spaces.shared_id AND m.user_id = halvo.current_uid()));
DROP POLICY IF EXISTS own_memberships ON halvo.members;
CREATE POLICY own_memberships ON halvo.members FOR SELECT USING (user_id = halvo.current_uid());
DROP POLICY IF EXISTS active_notices ON halvo.notices;
CREATE POLICY active_notices ON halvo.notices FOR SELECT USING (EXISTS (
  SELECT 1 FROM halvo.members m
  WHERE m.shared_id = notices.shared_id AND m.user_id = halvo.current_uid() AND m.active));
DROP POLICY IF EXISTS fed_ops ON halvo.ops;
CREATE POLICY fed_ops ON halvo.ops FOR SELECT USING (EXISTS (
  SELECT 1 FROM halvo.feed f WHERE f.op_id = ops.op_id AND f.account_id = halvo.current_uid()));
DROP POLICY IF EXISTS own_feed ON halvo.feed;
CREATE POLICY own_feed ON halvo.feed FOR SELECT USING (account_id = halvo.current_uid());
DROP POLICY IF EXISTS own_refs ON halvo.media_refs;
CREATE POLICY own_refs ON halvo.media_refs FOR SELECT USING (uploader_id = halvo.current_uid());
DROP POLICY IF EXISTS readable_objects ON halvo.objects;
CREATE POLICY readable_objects ON halvo.objects FOR SELECT
  USING (halvo.may_read_media(halvo.current_uid(), owner_id, media_key));
DROP POLICY IF EXISTS own_uploads ON halvo.uploads;
CREATE POLICY own_uploads ON halvo.uploads FOR SELECT USING (owner_id = halvo.current_uid());

-- Privileges: nothing by default, then exactly what each role needs.
REVOKE ALL ON ALL TABLES IN SCHEMA halvo FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA halvo FROM PUBLIC;
REVOKE ALL ON FUNCTION public.halvo_sync_pull_review(bigint, integer), public.halvo_sync_push(text[]),
  public.halvo_shared_review_accept(jsonb), public.halvo_shared_list(), public.halvo_shared_overview(),
  public.halvo_shared_publish(uuid), public.halvo_shared_set_member(text, text, uuid),
  public.halvo_shared_remove_member(uuid, uuid), public.halvo_sync_image_path(text) FROM PUBLIC;

GRANT USAGE ON SCHEMA halvo TO halvo_authenticated, halvo_service;
GRANT EXECUTE ON FUNCTION public.halvo_sync_pull_review(bigint, integer), public.halvo_sync_push(text[]),
  public.halvo_shared_review_accept(jsonb), public.halvo_shared_list(), public.halvo_shared_overview(),
  public.halvo_shared_publish(uuid), public.halvo_shared_set_member(text, text, uuid),
  public.halvo_shared_remove_member(uuid, uuid), public.halvo_sync_image_path(text),
  halvo.storage_read(uuid, text), halvo.upload_create(text, bigint, integer, boolean),
  halvo.upload_state(uuid), halvo.upload_append(uuid, bigint, bytea)
  TO halvo_authenticated;
GRANT EXECUTE ON FUNCTION halvo.auth_signup(text, text, boolean), halvo.auth_lookup(text),
  halvo.auth_issue(uuid, uuid, bytea, integer, bytea, integer), halvo.auth_rotate(bytea),
  halvo.auth_account(bytea), halvo.auth_logout(bytea), halvo.auth_user(uuid)
  TO halvo_service;

-- A hosted deployment calls the procedures as its own "authenticated" role; its anonymous role
-- (which default privileges may have granted them to) gets nothing.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'anon') THEN
    REVOKE ALL ON FUNCTION public.halvo_sync_pull_review(bigint, integer), public.halvo_sync_push(text[]),
      public.halvo_shared_review_accept(jsonb), public.halvo_shared_list(), public.halvo_shared_overview(),
      public.halvo_shared_publish(uuid), public.halvo_shared_set_member(text, text, uuid),
      public.halvo_shared_remove_member(uuid, uuid), public.halvo_sync_image_path(text) FROM anon;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'authenticated') THEN
    GRANT halvo_authenticated TO authenticated;
    GRANT USAGE ON SCHEMA halvo TO authenticated;
    GRANT EXECUTE ON FUNCTION public.halvo_sync_pull_review(bigint, integer), public.halvo_sync_push(text[]),
      public.halvo_shared_review_accept(jsonb), public.halvo_shared_list(), public.halvo_shared_overview(),
      public.halvo_shared_publish(uuid), public.halvo_shared_set_member(text, text, uuid),
      public.halvo_shared_remove_member(uuid, uuid), public.halvo_sync_image_path(text) TO authenticated;
  END IF;
END
$$;
