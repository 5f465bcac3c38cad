-- Tables of the sync backend. Operation payloads are kept as text exactly as pushed.
CREATE SCHEMA IF NOT EXISTS halvo;
REVOKE ALL ON SCHEMA halvo FROM PUBLIC;

CREATE TABLE IF NOT EXISTS halvo.accounts (
  id           uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  email        text NOT NULL UNIQUE CHECK (email = lower(email) AND position('@' IN email) > 1),
  pw_hash      text NOT NULL,
  created_at   timestamptz NOT NULL DEFAULT now(),
  confirmed_at timestamptz,
  feed_counter bigint NOT NULL DEFAULT 0 CHECK (feed_counter >= 0)
);

CREATE TABLE IF NOT EXISTS halvo.refresh_tokens (
  token_hash bytea PRIMARY KEY,
  account_id uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  issued_at  timestamptz NOT NULL DEFAULT now(),
  expires_at timestamptz NOT NULL,
  revoked_at timestamptz,
  family     uuid NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_family ON halvo.refresh_tokens(family);
CREATE INDEX IF NOT EXISTS refresh_tokens_account ON halvo.refresh_tokens(account_id);

CREATE TABLE IF NOT EXISTS halvo.access_tokens (
  token_hash   bytea PRIMARY KEY,
  account_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  family       uuid NOT NULL,
  expires_at   timestamptz NOT NULL,
  revoked_at   timestamptz
);
CREATE INDEX IF NOT EXISTS access_tokens_account ON halvo.access_tokens(account_id);

-- Shared spaces: one per published project.
CREATE TABLE IF NOT EXISTS halvo.spaces (
  shared_id  uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  project_id uuid NOT NULL UNIQUE,
  owner_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  sequence   bigint NOT NULL DEFAULT 0 CHECK (sequence >= 0),
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS halvo.members (
  shared_id         uuid NOT NULL REFERENCES halvo.spaces(shared_id) ON DELETE CASCADE,
  user_id           uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  role              text NOT NULL CHECK (role IN ('owner', 'editor', 'viewer')),
  active            boolean NOT NULL DEFAULT true,
  revision          bigint NOT NULL DEFAULT 1 CHECK (revision >= 1),
  approved_sequence bigint NOT NULL DEFAULT 0 CHECK (approved_sequence >= 0),
  PRIMARY KEY (shared_id, user_id)
);
CREATE INDEX IF NOT EXISTS members_user ON halvo.members(user_id);

-- Update notices: one per push call that touched a shared project.
CREATE TABLE IF NOT EXISTS halvo.notices (
  shared_id  uuid NOT NULL REFERENCES halvo.spaces(shared_id) ON DELETE CASCADE,
  sequence   bigint NOT NULL CHECK (sequence >= 1),
  actor_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (shared_id, sequence)
);

-- Every operation once, with the exact pushed text. shared_id links it to its space's history.
CREATE TABLE IF NOT EXISTS halvo.ops (
  op_id       uuid PRIMARY KEY,
  ord         bigint GENERATED ALWAYS AS IDENTITY UNIQUE,
  author_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  project_id  uuid NOT NULL,
  shared_id   uuid REFERENCES halvo.spaces(shared_id) ON DELETE SET NULL,
  payload     text NOT NULL,
  received_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS ops_project ON halvo.ops(project_id);
CREATE INDEX IF NOT EXISTS ops_shared ON halvo.ops(shared_id, ord) WHERE shared_id IS NOT NULL;

-- Per-account feeds: the cursor of a pull is a feed sequence number.
CREATE TABLE IF NOT EXISTS halvo.feed (
  account_id uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  seq        bigint NOT NULL CHECK (seq >= 1),
  op_id      uuid NOT NULL REFERENCES halvo.ops(op_id) ON DELETE CASCADE,
  PRIMARY KEY (account_id, seq),
  UNIQUE (account_id, op_id)
);

-- Which account referred to which medium in which project (the shared-media rule).
CREATE TABLE IF NOT EXISTS halvo.media_refs (
  project_id  uuid NOT NULL,
  media_key   text NOT NULL CHECK (media_key ~ '^[0-9a-f]{64}$'),
  uploader_id uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (project_id, media_key, uploader_id)
);
CREATE INDEX IF NOT EXISTS media_refs_key ON halvo.media_refs(media_key);

-- Stored media objects of bucket "halvo-sync", one per account and key.
CREATE TABLE IF NOT EXISTS halvo.objects (
  owner_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  media_key  text NOT NULL CHECK (media_key ~ '^[0-9a-f]{64}$'),
  bytes      bytea NOT NULL CHECK (octet_length(bytes) <= 25000000),
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (owner_id, media_key)
);

-- Resumable uploads. state: open, done, dropped (hash mismatch).
CREATE TABLE IF NOT EXISTS halvo.uploads (
  id         uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  owner_id   uuid NOT NULL REFERENCES halvo.accounts(id) ON DELETE CASCADE,
  media_key  text NOT NULL CHECK (media_key ~ '^[0-9a-f]{64}$'),
  length     bigint NOT NULL CHECK (length >= 0 AND length <= 25000000),
  "offset"   bigint NOT NULL DEFAULT 0 CHECK ("offset" >= 0 AND "offset" <= length),
  data       bytea NOT NULL DEFAULT ''::bytea,
  state      text NOT NULL DEFAULT 'open' CHECK (state IN ('open', 'done', 'dropped')),
  created_at timestamptz NOT NULL DEFAULT now(),
  expires_at timestamptz NOT NULL
);
CREATE INDEX IF NOT EXISTS uploads_owner ON halvo.uploads(owner_id);

-- Login addresses of the synthetic domain that the administrator allowed a hosted project's auth
-- service to create; each grant is used up by that creation.
CREATE TABLE IF NOT EXISTS halvo.username_grants (
  email      text PRIMARY KEY,
  granted_at timestamptz NOT NULL DEFAULT now()
);

-- Objects of bucket "halvo-sync" kept by a hosted project's own storage service, noted by a
-- trigger on its object table (the bytes never reach this schema).
CREATE TABLE IF NOT EXISTS halvo.hosted_objects (
  owner_id   uuid NOT NULL,
  media_key  text NOT NULL CHECK (media_key ~ '^[0-9a-f]{64}$'),
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (owner_id, media_key)
);
