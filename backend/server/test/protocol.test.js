// The hosted API as outside clients see it: supabase-js for auth and rpc, plain fetch for the
// conventions every route shares.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { confirmEmail, createUsername } from '../src/admin.js';
import { account, client, op, raw, rpc, startBackend, uniqueEmail, UUID_RE } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

describe('authentication through supabase-js', () => {
  test('sign-up answers a session whose token works for rpc', async () => {
    const a = await account(backend, 'signup');
    assert.match(a.uid, UUID_RE);
    assert.ok(a.session.refresh_token);
    assert.ok(a.session.expires_at > Date.now() / 1000 + 180);
    assert.equal(a.session.expires_in, backend.config.accessTtlSeconds);
    const { data, error } = await a.sb.rpc('halvo_shared_list', {});
    assert.equal(error, null);
    assert.deepEqual(data, []);
  });

  test('password sign-in, wrong password and unknown account', async () => {
    const a = await account(backend, 'signin');
    const sb = client(backend);
    const ok = await sb.auth.signInWithPassword({ email: a.email.toUpperCase(), password: a.password });
    assert.equal(ok.error, null);
    assert.equal(ok.data.user.id, a.uid);
    for (const [email, password] of [[a.email, 'wrong password'], [uniqueEmail('nobody'), a.password]]) {
      const r = await raw(backend, 'POST', '/auth/v1/token?grant_type=password', { body: { email, password } });
      assert.equal(r.status, 400);
      assert.equal(r.json.error, 'invalid_grant');
      assert.equal(r.json.error_description, 'Invalid login credentials');
    }
  });

  test('refresh rotates the token: the new one works, the spent one is refused', async () => {
    const a = await account(backend, 'refresh');
    const { data, error } = await a.sb.auth.refreshSession({ refresh_token: a.session.refresh_token });
    assert.equal(error, null);
    assert.notEqual(data.session.refresh_token, a.session.refresh_token);
    assert.notEqual(data.session.access_token, a.session.access_token);
    assert.equal(data.session.user.id, a.uid);
    const list = await rpc(backend, data.session.access_token, 'halvo_shared_list', {});
    assert.equal(list.status, 200);

    const again = await raw(backend, 'POST', '/auth/v1/token?grant_type=refresh_token',
      { body: { refresh_token: a.session.refresh_token } });
    assert.equal(again.status, 400);
    assert.equal(again.json.error, 'invalid_grant');
    // Presenting a spent token revokes its family: the rotated session is gone too.
    const after = await raw(backend, 'POST', '/auth/v1/token?grant_type=refresh_token',
      { body: { refresh_token: data.session.refresh_token } });
    assert.equal(after.status, 400);
    assert.equal((await rpc(backend, data.session.access_token, 'halvo_shared_list', {})).status, 401);
  });

  test('without auto-confirm sign-up gives a user without tokens until the address is confirmed', async () => {
    const b = await startBackend({ autoConfirm: false });
    try {
      const sb = client(b);
      const email = uniqueEmail('confirm');
      const up = await sb.auth.signUp({ email, password: 'secret-123' });
      assert.equal(up.error, null);
      assert.equal(up.data.session, null);
      assert.match(up.data.user.id, UUID_RE);
      const early = await sb.auth.signInWithPassword({ email, password: 'secret-123' });
      assert.ok(early.error);
      assert.equal(early.error.status, 400);
      assert.equal(await confirmEmail(b.cluster.connection('halvo'), email), true);
      const late = await sb.auth.signInWithPassword({ email, password: 'secret-123' });
      assert.equal(late.error, null);
      assert.equal(late.data.user.id, up.data.user.id);
    } finally {
      await b.stop();
    }
  });

  test('username accounts come from the admin command only', async () => {
    const conn = backend.cluster.connection('halvo');
    const made = await createUsername(conn, 'gaffer_01', 'lights-on', 4);
    assert.ok(made.email.startsWith('gaffer_01@'));
    const sb = client(backend);
    const ok = await sb.auth.signInWithPassword({ email: made.email, password: 'lights-on' });
    assert.equal(ok.error, null);
    assert.equal(ok.data.user.id, made.id);
    const self = await raw(backend, 'POST', '/auth/v1/signup',
      { body: { email: `other_name@${made.email.split('@')[1]}`, password: 'secret-123' } });
    assert.equal(self.status, 403);
    await assert.rejects(createUsername(conn, 'gaffer_01', 'lights-on', 4), /already registered/);
    await assert.rejects(createUsername(conn, '9lives', 'lights-on', 4), /username/);
  });

  test('a repeated sign-up and a short password are refused', async () => {
    const a = await account(backend, 'dup');
    const again = await raw(backend, 'POST', '/auth/v1/signup', { body: { email: a.email, password: a.password } });
    assert.equal(again.status, 422);
    for (const password of ['123', '\u00e9'.repeat(37)]) {
      const weak = await raw(backend, 'POST', '/auth/v1/signup', { body: { email: uniqueEmail(), password } });
      assert.equal(weak.status, 422);
      assert.equal(weak.json.code, 'weak_password');
    }
  });
});

describe('conventions of every route', () => {
  test('a missing or wrong apikey is refused on every route', async () => {
    const a = await account(backend, 'apikey');
    const routes = [
      ['POST', '/auth/v1/signup'], ['POST', '/auth/v1/token?grant_type=password'],
      ['POST', '/rest/v1/rpc/halvo_shared_list'], ['GET', `/storage/v1/object/authenticated/halvo-sync/${a.uid}/${'a'.repeat(64)}`],
      ['POST', '/storage/v1/upload/resumable'], ['HEAD', '/storage/v1/upload/resumable/00000000-0000-0000-0000-000000000000'],
      ['PATCH', '/storage/v1/upload/resumable/00000000-0000-0000-0000-000000000000'], ['GET', '/nothing/here'],
    ];
    for (const [method, path] of routes) {
      for (const apikey of [null, 'sb_publishable_wrong', backend.key.slice(0, -1)]) {
        const r = await raw(backend, method, path, { apikey, token: a.token, body: method === 'POST' ? {} : undefined });
        assert.equal(r.status, 401, `${method} ${path}`);
        if (method !== 'HEAD') assert.equal(r.json.message, 'Invalid API key');
      }
    }
  });

  test('rpc needs a live bearer token; the apikey is no token', async () => {
    for (const token of [undefined, backend.key, 'not.a.jwt', 'eyJhbGciOiJIUzI1NiJ9.e30.x']) {
      const r = await rpc(backend, token, 'halvo_shared_list', {});
      assert.equal(r.status, 401);
      assert.equal(typeof r.json.message, 'string');
    }
  });

  test('only the nine procedures exist and their arguments are checked', async () => {
    const a = await account(backend, 'args');
    const cases = [
      ['halvo_admin_reset', {}, 404],
      ['pg_sleep', {}, 404],
      ['halvo_shared_list', { extra: 1 }, 400],
      ['halvo_sync_pull_review', { after_seq: 0 }, 400],
      ['halvo_sync_pull_review', { after_seq: '0', page_size: 500 }, 400],
      ['halvo_sync_push', { payloads: 'x' }, 400],
      ['halvo_sync_push', { payloads: ['not json'] }, 400],
      ['halvo_shared_publish', { target_project: "1'; DROP TABLE halvo.ops; --" }, 400],
      ['halvo_sync_image_path', { image_key: 'A'.repeat(64) }, 400],
    ];
    for (const [name, args, status] of cases) {
      const r = await rpc(backend, a.token, name, args);
      assert.equal(r.status, status, `${name} ${JSON.stringify(args)}`);
      assert.equal(typeof r.json.message, 'string');
      assert.equal(typeof r.json.code, 'string');
      assert.doesNotMatch(r.json.message, /select|insert|halvo\.|public\.|syntax|relation/i);
    }
    const broken = await raw(backend, 'POST', '/rest/v1/rpc/halvo_shared_list', { token: a.token, body: '{' });
    assert.equal(broken.status, 400);
  });

  test('logs carry routes and statuses only, never tokens, keys or payloads', async () => {
    const a = await account(backend, 'logs');
    const secretText = `secret-payload-${Date.now()}`;
    const project = crypto.randomUUID();
    await rpc(backend, a.token, 'halvo_sync_push', { payloads: [op({ project, value: secretText })] });
    await raw(backend, 'POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: a.session.refresh_token } });
    const text = backend.logs.join('\n');
    assert.match(text, /POST \/rest\/v1\/rpc\/halvo_sync_push 200/);
    for (const secret of [a.token, a.session.refresh_token, backend.key, a.password, secretText, 'grant_type']) {
      assert.ok(!text.includes(secret));
    }
    for (const line of backend.logs) assert.match(line, /^[A-Z]+ \S+ (\d{3}|aborted)$|failed: /);
  });
});

describe('procedures through supabase-js rpc', () => {
  test('push acknowledges exactly the pushed ids and pull returns the texts unchanged', async () => {
    const a = await account(backend, 'rpc');
    const project = crypto.randomUUID();
    const texts = [op({ project, value: 'Focus \u201csoft\u201d \n\t on \\ the 二 line' }), op({ project, value: { nested: [1, 2.0, null] } })];
    const push = await a.sb.rpc('halvo_sync_push', { payloads: texts });
    assert.equal(push.error, null);
    assert.deepEqual(push.data.acknowledged.map((s) => s.toUpperCase()), texts.map((t) => JSON.parse(t).id));
    const pull = await a.sb.rpc('halvo_sync_pull_review', { after_seq: 0, page_size: 500 });
    assert.equal(pull.error, null);
    assert.deepEqual(pull.data.payloads, texts);
    assert.equal(pull.data.cursor, 2);
    assert.deepEqual(pull.data.externalUpdates, []);
    const empty = await a.sb.rpc('halvo_sync_pull_review', { after_seq: 2, page_size: 500 });
    assert.deepEqual(empty.data, { payloads: [], cursor: 2, externalUpdates: [] });
  });

  test('the answer text of a pull keeps each payload byte for byte', async () => {
    const a = await account(backend, 'bytes');
    const text = op({ project: crypto.randomUUID(), value: 'é\u00e9\u2028\u0001\u0000 \\u0000 "q" 😀' });
    const pushed = await rpc(backend, a.token, 'halvo_sync_push', { payloads: [text] });
    assert.equal(pushed.status, 200, pushed.json?.message);
    const r = await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: 0, page_size: 500 });
    assert.equal(r.status, 200);
    assert.equal(Buffer.from(r.json.payloads[0], 'utf8').equals(Buffer.from(text, 'utf8')), true);
  });

  test('void procedures answer 2xx with no body; errors carry message and code', async () => {
    const a = await account(backend, 'void');
    const project = crypto.randomUUID();
    const pub = await rpc(backend, a.token, 'halvo_shared_publish', { target_project: project.toUpperCase() });
    assert.equal(pub.status, 204);
    assert.equal(pub.body.length, 0);
    const { error } = await a.sb.rpc('halvo_shared_set_member', { identity: 'nobody-here@example.com', member_role: 'editor',
      target_shared: crypto.randomUUID() });
    assert.equal(error.code, '42501');
    assert.equal(typeof error.message, 'string');
  });
});

describe('session end', () => {
  test('an access token expired at the database is refused although its signature is valid', async () => {
    const a = await account(backend, 'expired');
    assert.equal((await rpc(backend, a.token, 'halvo_shared_list', {})).status, 200);
    await backend.admin.query("UPDATE halvo.access_tokens SET expires_at = now() - interval '1 second' WHERE account_id = $1", [a.uid]);
    const r = await rpc(backend, a.token, 'halvo_shared_list', {});
    assert.equal(r.status, 401);
    assert.ok(!JSON.stringify(r.json).includes(a.token));
  });

  test('sign-out revokes the session on the server', async () => {
    const a = await account(backend, 'logout');
    await a.sb.auth.setSession({ access_token: a.session.access_token, refresh_token: a.session.refresh_token });
    const { error } = await a.sb.auth.signOut();
    assert.equal(error, null);
    assert.equal((await rpc(backend, a.token, 'halvo_shared_list', {})).status, 401);
    const r = await raw(backend, 'POST', '/auth/v1/token?grant_type=refresh_token', { body: { refresh_token: a.session.refresh_token } });
    assert.equal(r.status, 400);
  });

  test('the user route answers the signed-in account', async () => {
    const a = await account(backend, 'user');
    const { data, error } = await a.sb.auth.getUser(a.token);
    assert.equal(error, null);
    assert.equal(data.user.id, a.uid);
    assert.equal(data.user.email, a.email);
  });
});
