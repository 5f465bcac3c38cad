// The migrations on a hosted layout: a stand-in for the hosted project's auth and storage schemas
// (only the tables, columns and roles the migrations touch), then the same SQL. The hosted
// storage service runs its queries as the "authenticated" role with the caller's JWT claims, and
// its auth service inserts into auth.users as a role of its own; the tests do the same.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, test } from 'node:test';
import pg from 'pg';
import { spawnSync } from 'node:child_process';
import { allowUsername, createUsername } from '../src/admin.js';
import { migrate } from '../src/migrate.js';
import { op, sha256hex, startBackend } from './support/harness.js';

const LAYOUT = `
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'anon') THEN CREATE ROLE anon NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'authenticated') THEN CREATE ROLE authenticated NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'auth_service') THEN CREATE ROLE auth_service NOLOGIN; END IF;
END $$;
CREATE SCHEMA auth;
CREATE TABLE auth.users (id uuid PRIMARY KEY DEFAULT gen_random_uuid(), email text UNIQUE,
  email_confirmed_at timestamptz, raw_app_meta_data jsonb DEFAULT '{}');
GRANT USAGE ON SCHEMA auth TO auth_service;
GRANT SELECT, INSERT, UPDATE, DELETE ON auth.users TO auth_service;
CREATE SCHEMA storage;
CREATE TABLE storage.buckets (id text PRIMARY KEY, name text NOT NULL, public boolean DEFAULT false,
  file_size_limit bigint, allowed_mime_types text[]);
CREATE TABLE storage.objects (id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  bucket_id text REFERENCES storage.buckets(id), name text, owner uuid,
  created_at timestamptz DEFAULT now(), metadata jsonb, UNIQUE (bucket_id, name));
ALTER TABLE storage.objects ENABLE ROW LEVEL SECURITY;
GRANT USAGE ON SCHEMA storage TO anon, authenticated;
GRANT SELECT, INSERT, UPDATE, DELETE ON storage.objects TO anon, authenticated;
INSERT INTO storage.buckets(id, name) VALUES ('avatars', 'avatars');
`;

let backend;
let db;
let connection;
before(async () => {
  backend = await startBackend();
  await backend.cluster.createDatabase('hosted');
  connection = backend.cluster.connection('hosted');
  const c = new pg.Client(connection);
  await c.connect();
  await c.query(LAYOUT);
  await c.end();
  await migrate(connection);
  db = new pg.Pool({ ...connection, max: 4 });
});
after(async () => {
  await db?.end();
  await backend?.stop();
});

// Runs fn in a transaction as role with the claims of uid (none for the auth service).
async function as(role, uid, fn) {
  const c = await db.connect();
  try {
    await c.query('BEGIN');
    await c.query("SELECT set_config('role', $1, true), set_config('request.jwt.claims', $2, true)",
      [role, uid ? JSON.stringify({ sub: uid, role }) : '']);
    const result = await fn(c);
    await c.query('COMMIT');
    return result;
  } catch (err) {
    await c.query('ROLLBACK');
    throw err;
  } finally {
    c.release();
  }
}
const user = (uid, fn) => as('authenticated', uid, fn);
const signUp = (email) => as('auth_service', null, async (c) =>
  (await c.query('INSERT INTO auth.users(email, email_confirmed_at) VALUES ($1, now()) RETURNING id', [email])).rows[0].id);
const call = (uid, sql, args = []) => user(uid, async (c) => (await c.query(sql, args)).rows[0]);
const upload = (uid, name, bucket = 'halvo-sync') => user(uid, (c) =>
  c.query('INSERT INTO storage.objects(bucket_id, name, owner) VALUES ($1, $2, $3)', [bucket, name, uid]));
const visible = (uid, name) => user(uid, async (c) =>
  (await c.query("SELECT count(*)::int AS n FROM storage.objects WHERE bucket_id = 'halvo-sync' AND name = $1", [name])).rows[0].n === 1);
const imagePath = async (uid, key) => (await call(uid, 'SELECT public.halvo_sync_image_path($1) AS r', [key])).r.path;
const refused = (e) => e.code === '42501';

test('the bucket is private, uploads go only under the own account id, and nothing is replaced', async () => {
  const bucket = (await db.query("SELECT public, file_size_limit, allowed_mime_types FROM storage.buckets WHERE id = 'halvo-sync'")).rows;
  assert.deepEqual(bucket, [{ public: false, file_size_limit: '25000000', allowed_mime_types: ['application/octet-stream'] }]);

  const a = await signUp('hosted-a@example.com');
  const b = await signUp('hosted-b@example.com');
  const key = sha256hex(crypto.randomBytes(64));
  await upload(a, `${a}/${key}`);
  for (const [name, bucketId] of [
    [`${b}/${key}`, 'halvo-sync'],                 // another account's name
    [`${a}/${key.toUpperCase()}`, 'halvo-sync'],   // not a media key
    [`${a}/x/${key}`, 'halvo-sync'],
    [`${a.toUpperCase()}/${key}`, 'halvo-sync'],
    [`${a}/${key}`, 'avatars'],                    // other buckets are not opened by these policies
  ]) {
    await assert.rejects(upload(a, name, bucketId), refused, `${bucketId} ${name}`);
  }
  await assert.rejects(upload(null, `${a}/${sha256hex(Buffer.from('anon'))}`), refused);
  const changed = await user(a, async (c) => [
    (await c.query("UPDATE storage.objects SET metadata = '{}' WHERE name = $1", [`${a}/${key}`])).rowCount,
    (await c.query('DELETE FROM storage.objects WHERE name = $1', [`${a}/${key}`])).rowCount]);
  assert.deepEqual(changed, [0, 0]);
  assert.equal(await visible(a, `${a}/${key}`), true);
  assert.equal(await visible(b, `${a}/${key}`), false);
});

test("a shared project's members read its media and find its image path; strangers and removed members do not", async () => {
  const owner = await signUp('hosted-owner@example.com');
  const editor = await signUp('hosted-editor@example.com');
  const stranger = await signUp('hosted-stranger@example.com');
  const project = crypto.randomUUID();
  const key = sha256hex(crypto.randomBytes(64));
  const name = `${owner}/${key}`;
  await call(owner, 'SELECT public.halvo_shared_publish($1)', [project]);
  const shared = (await db.query('SELECT shared_id FROM halvo.spaces WHERE project_id = $1', [project])).rows[0].shared_id;
  await call(owner, "SELECT public.halvo_shared_set_member('hosted-editor@example.com', 'editor', $1)", [shared]);
  const pushed = await call(owner, 'SELECT public.halvo_sync_push($1::text[]) AS r', [[op({ project, path: '/imageKey', value: key })]]);
  assert.equal(pushed.r.acknowledged.length, 1);

  assert.equal(await imagePath(editor, key), null, 'referenced but not uploaded yet');
  await upload(owner, name);
  assert.equal(await visible(editor, name), true);
  assert.equal(await imagePath(editor, key), name);
  assert.equal(await visible(stranger, name), false);
  assert.equal(await imagePath(stranger, key), null);
  assert.equal(await imagePath(owner, key), null, 'only other accounts\u2019 copies');

  await call(owner, 'SELECT public.halvo_shared_remove_member($1, $2)', [editor, shared]);
  assert.equal(await visible(editor, name), false);
  assert.equal(await imagePath(editor, key), null);

  await call(owner, "SELECT public.halvo_shared_set_member('hosted-editor@example.com', 'viewer', $1)", [shared]);
  assert.equal(await imagePath(editor, key), name);
  await db.query('DELETE FROM storage.objects WHERE name = $1', [name]);
  assert.equal(await imagePath(editor, key), null, 'a deleted object is no longer offered');
});

test('username addresses need the administrator\u2019s grant; migrations and reset keep the hosted layout working', async () => {
  const domain = (await db.query('SELECT halvo.login_domain() AS d')).rows[0].d;
  await assert.rejects(signUp(`alice@${domain}`), refused);
  await assert.rejects(signUp(`ALICE@${domain.toUpperCase()}`), refused);
  const plain = await signUp('hosted-plain@example.com');
  await assert.rejects(as('auth_service', null, (c) =>
    c.query('UPDATE auth.users SET email = $1 WHERE id = $2', [`plain@${domain}`, plain])), refused);

  await assert.rejects(createUsername(connection, 'alice', 'secret-123', 4), /auth service/);
  assert.equal(await allowUsername(connection, ' Alice '), `alice@${domain}`);
  const alice = await signUp(`alice@${domain}`);
  assert.equal((await db.query('SELECT email FROM halvo.accounts WHERE id = $1', [alice])).rows[0].email, `alice@${domain}`);
  await as('auth_service', null, (c) => c.query('DELETE FROM auth.users WHERE id = $1', [alice]));
  await assert.rejects(signUp(`alice@${domain}`), refused, 'the grant is used up');
  // A deleted account gives its address up: it can be created again, as a new account.
  await allowUsername(connection, 'alice');
  const again = await signUp(`alice@${domain}`);
  const owners = (await db.query('SELECT id, email FROM halvo.accounts WHERE id = ANY($1)', [[alice, again]])).rows;
  assert.deepEqual(Object.fromEntries(owners.map((r) => [r.id, r.email])),
    { [alice]: `${alice}@released.invalid`, [again]: `alice@${domain}` });
  await assert.rejects(allowUsername(connection, 'a b'), (e) => e.code === '22023');
  // The admin command on a hosted database: only the owner connection, from the environment.
  const url = `postgresql://${connection.user}@/${connection.database}?host=${encodeURIComponent(connection.host)}&port=${connection.port}`;
  const cli = spawnSync(process.execPath, [new URL('../bin/halvo-backend.js', import.meta.url).pathname, 'allow-username', 'bob_2'],
    { env: { ...process.env, HALVO_ADMIN_DATABASE_URL: url }, encoding: 'utf8' });
  assert.equal(cli.stdout, `bob_2@${domain}\n`, cli.stderr);
  await signUp(`bob_2@${domain}`);

  const policies = async () => (await db.query(
    "SELECT policyname FROM pg_policies WHERE schemaname = 'storage' ORDER BY 1")).rows.map((r) => r.policyname);
  const before = await policies();
  await migrate(connection);
  assert.deepEqual(await policies(), before);
  assert.equal((await db.query("SELECT count(*)::int AS n FROM storage.buckets WHERE id = 'halvo-sync'")).rows[0].n, 1);

  const key = sha256hex(crypto.randomBytes(64));
  await upload(plain, `${plain}/${key}`);
  await db.query('SELECT halvo.admin_reset()');
  const pushed = await call(plain, 'SELECT public.halvo_sync_push($1::text[]) AS r', [[op({ project: crypto.randomUUID() })]]);
  assert.equal(pushed.r.acknowledged.length, 1, 'accounts of auth.users act again after a reset');
  assert.equal(await visible(plain, `${plain}/${key}`), true);
});

test('on a hosted connection halvo.uid never names the caller; only the JWT claims do', async () => {
  const a = await signUp('hosted-uid-a@example.com');
  const b = await signUp('hosted-uid-b@example.com');
  const withUid = (claims, uid, sql, args = []) => as('authenticated', claims, async (c) => {
    await c.query("SELECT set_config('halvo.uid', $1, true)", [uid]);
    return (await c.query(sql, args)).rows[0];
  });
  // A session setting alone signs no one in.
  await assert.rejects(withUid(null, b, 'SELECT public.halvo_shared_list()'), refused);
  // Beside claims it is ignored: the operation lands in the feed of the claims' account.
  const pushed = op({ project: crypto.randomUUID() });
  const r = await withUid(a, b, 'SELECT public.halvo_sync_push($1::text[]) AS r', [[pushed]]);
  assert.equal(r.r.acknowledged.length, 1);
  const owners = (await db.query('SELECT f.account_id FROM halvo.feed f JOIN halvo.ops o ON o.op_id = f.op_id WHERE o.payload = $1',
    [pushed])).rows.map((row) => row.account_id);
  assert.deepEqual(owners, [a]);
});
