// The database side on its own: migrations, row-level security, privileges and the function
// settings that make SECURITY DEFINER safe.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, test } from 'node:test';
import pg from 'pg';
import { migrate } from '../src/migrate.js';
import { PROCEDURES } from '../src/rpc.js';
import { account, op, pullAll, rpc, startBackend } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

test('migrations apply again over live data without changing it', async () => {
  const a = await account(backend, 'migrate');
  const texts = [op({ project: crypto.randomUUID() }), op({ project: crypto.randomUUID() })];
  assert.equal((await rpc(backend, a.token, 'halvo_sync_push', { payloads: texts })).status, 200);
  await migrate(backend.cluster.connection('halvo'));
  await migrate(backend.cluster.connection('halvo'));
  assert.deepEqual((await pullAll(backend, a.token)).payloads, texts);
});

test('row-level security is on for every table of the schema', async () => {
  const r = await backend.admin.query(`SELECT c.relname, c.relrowsecurity FROM pg_class c
    JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'halvo' AND c.relkind = 'r' ORDER BY 1`);
  assert.ok(r.rows.length >= 11);
  for (const row of r.rows) assert.equal(row.relrowsecurity, true, row.relname);
});

test('the nine procedures are SECURITY DEFINER with a fixed search_path; nothing else is exposed', async () => {
  const r = await backend.admin.query(`SELECT p.proname, p.prosecdef, p.proconfig,
      has_function_privilege('halvo_authenticated', p.oid, 'EXECUTE') AS callable,
      has_function_privilege('public', p.oid, 'EXECUTE') AS public_callable
    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
    WHERE n.nspname = 'public' AND p.proname LIKE 'halvo\\_%'`);
  assert.deepEqual(r.rows.map((x) => x.proname).sort(), Object.keys(PROCEDURES).sort());
  for (const row of r.rows) {
    assert.equal(row.prosecdef, true, row.proname);
    assert.ok(row.proconfig.some((c) => c.startsWith('search_path=')), row.proname);
    assert.equal(row.callable, true);
    assert.equal(row.public_callable, false);
  }
  const definers = await backend.admin.query(`SELECT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
    WHERE n.nspname IN ('public', 'halvo') AND p.prosecdef AND NOT EXISTS (
      SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%')`);
  assert.deepEqual(definers.rows, []);
});

test("the server's roles cannot touch a table directly", async () => {
  const c = new pg.Client(backend.cluster.connection('halvo', 'halvo_server'));
  await c.connect();
  try {
    for (const role of [null, 'halvo_authenticated', 'halvo_service']) {
      for (const sql of ['SELECT * FROM halvo.ops', 'SELECT * FROM halvo.accounts', 'DELETE FROM halvo.feed',
        "SELECT halvo.admin_reset()", "SELECT halvo.fail('42501', 'x')"]) {
        await c.query('BEGIN');
        if (role) await c.query("SELECT set_config('role', $1, true)", [role]);
        await assert.rejects(c.query(sql), (e) => e.code === '42501', `${role} ${sql}`);
        await c.query('ROLLBACK');
      }
    }
    // halvo_service cannot call the procedures, halvo_authenticated not the token functions.
    await c.query('BEGIN');
    await c.query("SELECT set_config('role', 'halvo_service', true)");
    await assert.rejects(c.query('SELECT public.halvo_shared_list()'), (e) => e.code === '42501');
    await c.query('ROLLBACK');
    await c.query('BEGIN');
    await c.query("SELECT set_config('role', 'halvo_authenticated', true)");
    await assert.rejects(c.query("SELECT * FROM halvo.auth_lookup('a@b.c')"), (e) => e.code === '42501');
    await c.query('ROLLBACK');
  } finally {
    await c.end();
  }
});

test('a procedure called without an account is refused', async () => {
  const c = new pg.Client(backend.cluster.connection('halvo', 'halvo_server'));
  await c.connect();
  try {
    for (const uid of ['', crypto.randomUUID(), 'not-a-uuid']) {
      await c.query('BEGIN');
      await c.query("SELECT set_config('role', 'halvo_authenticated', true), set_config('halvo.uid', $1, true)", [uid]);
      await assert.rejects(c.query('SELECT public.halvo_shared_list()'), (e) => e.code === '42501');
      await c.query('ROLLBACK');
    }
  } finally {
    await c.end();
  }
});

test('operation texts are stored as text, tokens and passwords only as hashes', async () => {
  const a = await account(backend, 'stored');
  const cols = await backend.admin.query(`SELECT table_name, column_name, data_type FROM information_schema.columns
    WHERE table_schema = 'halvo' AND column_name IN ('payload', 'token_hash', 'pw_hash')`);
  const types = Object.fromEntries(cols.rows.map((r) => [`${r.table_name}.${r.column_name}`, r.data_type]));
  assert.deepEqual(types, { 'ops.payload': 'text', 'access_tokens.token_hash': 'bytea', 'refresh_tokens.token_hash': 'bytea', 'accounts.pw_hash': 'text' });
  const dump = JSON.stringify((await backend.admin.query(`SELECT (SELECT json_agg(t) FROM halvo.access_tokens t) a,
    (SELECT json_agg(t) FROM halvo.refresh_tokens t) r, (SELECT json_agg(t) FROM halvo.accounts t) u`)).rows);
  for (const secret of [a.token, a.session.refresh_token, a.password]) assert.ok(!dump.includes(secret));
  const hash = (await backend.admin.query('SELECT pw_hash FROM halvo.accounts WHERE id = $1', [a.uid])).rows[0].pw_hash;
  assert.match(hash, /^\$2[aby]\$/);
});

test('on a hosted layout the accounts of auth.users are mirrored and act through JWT claims', async () => {
  const db = backend.admin;
  await db.query("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'anon') THEN CREATE ROLE anon NOLOGIN; END IF; END $$");
  await db.query('GRANT EXECUTE ON FUNCTION public.halvo_shared_list() TO anon');
  await db.query('CREATE SCHEMA IF NOT EXISTS auth');
  await db.query('CREATE TABLE IF NOT EXISTS auth.users (id uuid PRIMARY KEY, email text, email_confirmed_at timestamptz)');
  const early = crypto.randomUUID();
  await db.query('INSERT INTO auth.users VALUES ($1, $2, now())', [early, 'Early@Example.com']);
  await migrate(backend.cluster.connection('halvo'));
  const late = crypto.randomUUID();
  await db.query('INSERT INTO auth.users VALUES ($1, $2, now())', [late, 'late@example.com']);
  const anon = await db.query("SELECT has_function_privilege('anon', 'public.halvo_shared_list()', 'EXECUTE') AS x");
  assert.equal(anon.rows[0].x, false);
  const rows = (await db.query('SELECT id, email FROM halvo.accounts WHERE id = ANY($1) ORDER BY email', [[early, late]])).rows;
  assert.deepEqual(rows.map((r) => r.email), ['early@example.com', 'late@example.com']);
  const c = await db.connect();
  try {
    await c.query('BEGIN');
    await c.query("SELECT set_config('role', 'halvo_authenticated', true), set_config('request.jwt.claims', $1, true)",
      [JSON.stringify({ sub: late, role: 'authenticated' })]);
    const r = await c.query('SELECT public.halvo_sync_push($1::text[]) AS r', [[op({ project: crypto.randomUUID() })]]);
    assert.equal(r.rows[0].r.acknowledged.length, 1);
    await c.query('ROLLBACK');
  } finally {
    c.release();
  }
});
