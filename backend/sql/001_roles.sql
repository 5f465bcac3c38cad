-- Roles. Applied by the database owner; every statement may run again.
--   halvo_authenticated  an account's requests: may execute the nine halvo_* procedures and the
--                        storage functions, nothing else.
--   halvo_service        the server's own auth bookkeeping: may execute halvo.auth_* only.
--   halvo_server         the login the development server connects with; it holds no privilege
--                        itself (NOINHERIT) and must SET ROLE to one of the two above.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'halvo_authenticated') THEN
    CREATE ROLE halvo_authenticated NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'halvo_service') THEN
    CREATE ROLE halvo_service NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'halvo_server') THEN
    CREATE ROLE halvo_server LOGIN NOINHERIT;
  END IF;
END
$$;

GRANT halvo_authenticated TO halvo_server;
GRANT halvo_service TO halvo_server;
