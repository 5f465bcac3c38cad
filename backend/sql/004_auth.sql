-- Account and token bookkeeping of the development server (role halvo_service). Tokens arrive
-- here only as SHA-256 hashes; passwords only as bcrypt hashes.

CREATE OR REPLACE FUNCTION halvo.auth_signup(p_email text, p_pw_hash text, p_confirm boolean)
RETURNS uuid LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  e text := lower(btrim(p_email));
  uid uuid;
BEGIN
  IF e IS NULL OR e !~ '^[^@\s]+@[^@\s]+$' THEN
    PERFORM halvo.fail('22023', 'A valid e-mail address is required.');
  END IF;
  IF split_part(e, '@', 2) = halvo.login_domain() THEN
    PERFORM halvo.fail('42501', 'Username accounts are created by the administrator.');
  END IF;
  INSERT INTO halvo.accounts(email, pw_hash, confirmed_at)
  VALUES (e, p_pw_hash, CASE WHEN p_confirm THEN now() END)
  ON CONFLICT (email) DO NOTHING
  RETURNING id INTO uid;
  IF uid IS NULL THEN
    PERFORM halvo.fail('23505', 'User already registered');
  END IF;
  RETURN uid;
END
$$;

-- The stored password hash of a confirmed account, for the server to compare.
CREATE OR REPLACE FUNCTION halvo.auth_lookup(p_email text)
RETURNS TABLE(account_id uuid, pw_hash text, confirmed boolean)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT id, pw_hash, confirmed_at IS NOT NULL FROM halvo.accounts WHERE email = lower(btrim(p_email))
$$;

CREATE OR REPLACE FUNCTION halvo.auth_issue(p_account uuid, p_family uuid,
    p_access_hash bytea, p_access_ttl integer, p_refresh_hash bytea, p_refresh_ttl integer)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  INSERT INTO halvo.access_tokens(token_hash, account_id, family, expires_at)
  VALUES (p_access_hash, p_account, p_family, now() + make_interval(secs => p_access_ttl));
  INSERT INTO halvo.refresh_tokens(token_hash, account_id, family, expires_at)
  VALUES (p_refresh_hash, p_account, p_family, now() + make_interval(secs => p_refresh_ttl));
$$;

-- Rotates a refresh token: the old one is spent and the returned account gets new tokens from
-- the caller. A spent token presented again revokes its whole family (a copied token).
CREATE OR REPLACE FUNCTION halvo.auth_rotate(p_old_hash bytea)
RETURNS TABLE(account_id uuid, family uuid)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r halvo.refresh_tokens%ROWTYPE;
BEGIN
  SELECT * INTO r FROM halvo.refresh_tokens t WHERE t.token_hash = p_old_hash FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF r.revoked_at IS NOT NULL THEN
    UPDATE halvo.refresh_tokens t SET revoked_at = now() WHERE t.family = r.family AND t.revoked_at IS NULL;
    UPDATE halvo.access_tokens t SET revoked_at = now() WHERE t.family = r.family AND t.revoked_at IS NULL;
    RETURN;
  END IF;
  IF r.expires_at <= now() THEN
    RETURN;
  END IF;
  UPDATE halvo.refresh_tokens t SET revoked_at = now() WHERE t.token_hash = p_old_hash;
  IF NOT EXISTS (SELECT 1 FROM halvo.accounts a WHERE a.id = r.account_id AND a.confirmed_at IS NOT NULL) THEN
    RETURN;
  END IF;
  account_id := r.account_id;
  family := r.family;
  RETURN NEXT;
END
$$;

-- The account of a live access token, or no row.
CREATE OR REPLACE FUNCTION halvo.auth_account(p_access_hash bytea)
RETURNS TABLE(account_id uuid, email text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT a.id, a.email FROM halvo.access_tokens t JOIN halvo.accounts a ON a.id = t.account_id
  WHERE t.token_hash = p_access_hash AND t.revoked_at IS NULL AND t.expires_at > now()
$$;

CREATE OR REPLACE FUNCTION halvo.auth_logout(p_access_hash bytea)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  UPDATE halvo.refresh_tokens SET revoked_at = now()
  WHERE revoked_at IS NULL AND family = (SELECT family FROM halvo.access_tokens WHERE token_hash = p_access_hash);
  UPDATE halvo.access_tokens SET revoked_at = now()
  WHERE revoked_at IS NULL AND family = (SELECT family FROM halvo.access_tokens WHERE token_hash = p_access_hash);
$$;

CREATE OR REPLACE FUNCTION halvo.auth_user(p_account uuid) RETURNS json
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT json_build_object('id', a.id, 'aud', 'authenticated', 'role', 'authenticated',
    'email', a.email, 'email_confirmed_at', a.confirmed_at, 'confirmed_at', a.confirmed_at,
    'created_at', a.created_at, 'updated_at', a.created_at,
    'app_metadata', json_build_object('provider', 'email', 'providers', json_build_array('email')),
    'user_metadata', '{}'::json)
  FROM halvo.accounts a WHERE a.id = p_account
$$;

-- Administration (the database owner only; never granted).
-- The login address of a username as the administrator typed it.
CREATE OR REPLACE FUNCTION halvo.username_address(p_username text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  n text := lower(btrim(p_username));
BEGIN
  IF n IS NULL OR n !~ '^[a-z][a-z0-9_-]{2,31}$' THEN
    PERFORM halvo.fail('22023', 'A username is 3 to 32 characters: a letter, then letters, digits, "_" or "-".');
  END IF;
  RETURN n || '@' || halvo.login_domain();
END
$$;

CREATE OR REPLACE FUNCTION halvo.admin_create_username(p_username text, p_pw_hash text)
RETURNS uuid LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  e text := halvo.username_address(p_username);
  uid uuid;
BEGIN
  IF to_regclass('auth.users') IS NOT NULL THEN
    PERFORM halvo.fail('22023', 'On a hosted project, allow the username (allow-username) and create it through the project''s auth service.');
  END IF;
  INSERT INTO halvo.accounts(email, pw_hash, confirmed_at)
  VALUES (e, p_pw_hash, now())
  ON CONFLICT (email) DO NOTHING RETURNING id INTO uid;
  IF uid IS NULL THEN
    PERFORM halvo.fail('23505', 'User already registered');
  END IF;
  RETURN uid;
END
$$;

CREATE OR REPLACE FUNCTION halvo.admin_confirm(p_email text) RETURNS boolean
LANGUAGE sql SET search_path = pg_catalog, pg_temp AS $$
  WITH u AS (UPDATE halvo.accounts SET confirmed_at = coalesce(confirmed_at, now())
             WHERE email = lower(btrim(p_email)) RETURNING 1)
  SELECT EXISTS (SELECT 1 FROM u)
$$;

-- Deletes every account, operation and object. On a hosted layout the accounts of auth.users
-- stay, so they are mirrored again; objects in the hosted storage are not this schema's to delete.
CREATE OR REPLACE FUNCTION halvo.admin_reset() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  TRUNCATE halvo.uploads, halvo.objects, halvo.media_refs, halvo.feed, halvo.ops, halvo.notices,
    halvo.members, halvo.spaces, halvo.access_tokens, halvo.refresh_tokens, halvo.username_grants,
    halvo.accounts;
  PERFORM halvo.mirror_auth_users();
END
$$;

-- Mirrors every account of a hosted project's auth.users that is not mirrored yet, releasing an
-- address another account still holds; nothing where auth.users does not exist.
CREATE OR REPLACE FUNCTION halvo.mirror_auth_users() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF to_regclass('auth.users') IS NOT NULL THEN
    UPDATE halvo.accounts a SET email = halvo.released_address(a.id)
    WHERE EXISTS (SELECT 1 FROM auth.users u WHERE lower(u.email) = a.email AND u.id <> a.id);
    INSERT INTO halvo.accounts(id, email, pw_hash, confirmed_at)
    SELECT u.id, lower(u.email), '', u.email_confirmed_at FROM auth.users u
    WHERE u.email IS NOT NULL AND position('@' IN u.email) > 1
    ON CONFLICT DO NOTHING;
  END IF;
END
$$;

-- Lets a hosted project's auth service create one username account (through its administration
-- API or dashboard); without this grant the address is refused like a self sign-up.
CREATE OR REPLACE FUNCTION halvo.admin_allow_username(p_username text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  e text := halvo.username_address(p_username);
BEGIN
  INSERT INTO halvo.username_grants(email) VALUES (e)
  ON CONFLICT (email) DO UPDATE SET granted_at = now();
  RETURN e;
END
$$;

-- Trigger on a hosted project's auth.users: an address of the synthetic domain is taken only
-- with the administrator's grant, so nobody signs up (or changes an address) into a username.
CREATE OR REPLACE FUNCTION halvo.guard_username_address() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  e text := lower(btrim(NEW.email));
BEGIN
  IF e IS NULL OR substring(e FROM '@([^@]*)$') IS DISTINCT FROM halvo.login_domain() THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND lower(btrim(OLD.email)) IS NOT DISTINCT FROM e THEN
    RETURN NEW;
  END IF;
  DELETE FROM halvo.username_grants g WHERE g.email = e;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Username accounts are created by the administrator.';
  END IF;
  RETURN NEW;
END
$$;

-- Trigger on a hosted project's auth.users: mirrors each account into halvo.accounts. An address
-- the auth service gives up (the account is deleted, or moves to another address) is released, so
-- it can be signed up again and nobody reaches the old account by it.
CREATE OR REPLACE FUNCTION halvo.mirror_auth_user() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  e text;
BEGIN
  IF TG_OP = 'DELETE' THEN
    UPDATE halvo.accounts a SET email = halvo.released_address(a.id) WHERE a.id = OLD.id;
    RETURN NULL;
  END IF;
  e := lower(NEW.email);
  IF e IS NULL OR position('@' IN e) < 2 THEN
    UPDATE halvo.accounts a SET email = halvo.released_address(a.id) WHERE a.id = NEW.id;
    RETURN NULL;
  END IF;
  UPDATE halvo.accounts a SET email = halvo.released_address(a.id) WHERE a.email = e AND a.id <> NEW.id;
  INSERT INTO halvo.accounts(id, email, pw_hash, confirmed_at)
  VALUES (NEW.id, e, '', NEW.email_confirmed_at)
  ON CONFLICT (id) DO UPDATE SET email = EXCLUDED.email, confirmed_at = EXCLUDED.confirmed_at;
  RETURN NULL;
END
$$;

-- The address a released account keeps: its own id in a domain no login can have.
CREATE OR REPLACE FUNCTION halvo.released_address(p_id uuid) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_id::text || '@released.invalid'
$$;
