-- On a hosted deployment the accounts live in auth.users: mirror them into halvo.accounts so the
-- procedures know their ids and login addresses. Does nothing where auth.users does not exist.
DO $$
BEGIN
  IF to_regclass('auth.users') IS NULL THEN
    RETURN;
  END IF;
  CREATE OR REPLACE FUNCTION halvo.mirror_auth_user() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  BEGIN
    IF NEW.email IS NULL OR position('@' IN NEW.email) < 2 THEN
      RETURN NEW;
    END IF;
    INSERT INTO halvo.accounts(id, email, pw_hash, confirmed_at)
    VALUES (NEW.id, lower(NEW.email), '', NEW.email_confirmed_at)
    ON CONFLICT (id) DO UPDATE SET email = EXCLUDED.email, confirmed_at = EXCLUDED.confirmed_at;
    RETURN NEW;
  END
  $f$;
  REVOKE ALL ON FUNCTION halvo.mirror_auth_user() FROM PUBLIC;
  DROP TRIGGER IF EXISTS halvo_mirror_account ON auth.users;
  CREATE TRIGGER halvo_mirror_account AFTER INSERT OR UPDATE OF email, email_confirmed_at ON auth.users
    FOR EACH ROW EXECUTE FUNCTION halvo.mirror_auth_user();
  INSERT INTO halvo.accounts(id, email, pw_hash, confirmed_at)
  SELECT u.id, lower(u.email), '', u.email_confirmed_at FROM auth.users u
  WHERE u.email IS NOT NULL AND position('@' IN u.email) > 1
  ON CONFLICT (id) DO NOTHING;
END
$$;
