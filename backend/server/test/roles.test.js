// Role rules enforced by the server against forged requests: the client's own checks are only
// a courtesy.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { confirmEmail, createUsername } from '../src/admin.js';
import { account, objectPath, op, pullAll, raw, rpc, startBackend, uploadObject } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

const ok = (r) => { assert.ok(r.status >= 200 && r.status < 300, `${r.status} ${r.json?.message}`); return r; };
const ids = (texts) => texts.map((t) => JSON.parse(t).id);
const deletion = (project) => op({ project, kind: 'project', path: '@deleted', value: true });

// An owner with a published project, an editor, a viewer and a stranger.
async function space() {
  const [owner, editor, viewer, stranger] = await Promise.all(
    ['owner', 'editor', 'viewer', 'stranger'].map((t) => account(backend, t)));
  const project = crypto.randomUUID().toUpperCase();
  const history = [op({ project, kind: 'project', path: '/name' }), op({ project })];
  ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: history }));
  ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
  const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
  ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: editor.email, member_role: 'editor', target_shared: sharedID }));
  ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: `  ${viewer.email.toUpperCase()}\n`, member_role: 'viewer', target_shared: sharedID }));
  return { owner, editor, viewer, stranger, project, sharedID, history };
}

describe('pushes', () => {
  test("a viewer's push is refused whole, its private operations included", async () => {
    const s = await space();
    const privateOp = op({ project: crypto.randomUUID() });
    const r = await rpc(backend, s.viewer.token, 'halvo_sync_push', { payloads: [privateOp, op({ project: s.project })] });
    assert.equal(r.status, 403);
    assert.equal(r.json.code, '42501');
    const pulled = await pullAll(backend, s.viewer.token);
    assert.deepEqual(ids(pulled.payloads), ids(s.history));
    assert.equal((await pullAll(backend, s.owner.token)).payloads.length, 2);
  });

  test("an editor's push reaches every active member; a stranger's push is refused", async () => {
    const s = await space();
    const edit = op({ project: s.project });
    ok(await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: [edit] }));
    for (const who of [s.owner, s.viewer, s.editor]) {
      assert.ok((await pullAll(backend, who.token)).payloads.includes(edit));
    }
    const forged = await rpc(backend, s.stranger.token, 'halvo_sync_push', { payloads: [op({ project: s.project })] });
    assert.equal(forged.status, 403);
    assert.deepEqual((await pullAll(backend, s.stranger.token)).payloads, []);
  });

  test('only the owner may push the deletion of a shared project', async () => {
    const s = await space();
    const byEditor = await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: [deletion(s.project)] });
    assert.equal(byEditor.status, 403);
    ok(await rpc(backend, s.owner.token, 'halvo_sync_push', { payloads: [deletion(s.project)] }));
    // A private project may be deleted by its only account.
    ok(await rpc(backend, s.stranger.token, 'halvo_sync_push', { payloads: [deletion(crypto.randomUUID())] }));
  });
});

describe('sharing changes', () => {
  test('an editor can neither take over, change nor remove members', async () => {
    const s = await space();
    const calls = [
      ['halvo_shared_publish', { target_project: s.project }],
      ['halvo_shared_set_member', { identity: s.stranger.email, member_role: 'editor', target_shared: s.sharedID }],
      ['halvo_shared_set_member', { identity: s.viewer.email, member_role: 'editor', target_shared: s.sharedID }],
      ['halvo_shared_remove_member', { target_member: s.viewer.uid, target_shared: s.sharedID }],
      ['halvo_shared_remove_member', { target_member: s.owner.uid, target_shared: s.sharedID }],
    ];
    for (const who of [s.editor, s.viewer, s.stranger]) {
      for (const [name, args] of calls) {
        const r = await rpc(backend, who.token, name, args);
        assert.equal(r.status, 403, `${name} by ${who.email}`);
      }
    }
    const overview = (await rpc(backend, s.owner.token, 'halvo_shared_overview', {})).json[0];
    assert.deepEqual(overview.members.map((m) => m.role).sort(), ['editor', 'owner', 'viewer']);
  });

  test('the owner cannot be demoted or removed', async () => {
    const s = await space();
    for (const role of ['viewer', 'editor']) {
      const r = await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity: s.owner.email, member_role: role, target_shared: s.sharedID });
      assert.equal(r.status, 403);
    }
    const owner = await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity: s.editor.email, member_role: 'owner', target_shared: s.sharedID });
    assert.equal(owner.status, 400);
    assert.equal((await rpc(backend, s.owner.token, 'halvo_shared_remove_member', { target_member: s.owner.uid, target_shared: s.sharedID })).status, 403);
    const list = (await rpc(backend, s.owner.token, 'halvo_shared_list', {})).json;
    assert.deepEqual(list.map((e) => [e.role, e.active]), [['owner', true]]);
  });

  test('an unknown identity gives one generic error, whatever makes it unknown', async () => {
    const s = await space();
    // An unconfirmed account looks like no account.
    const unconfirmed = `pending-${Date.now()}@example.com`;
    ok(await raw(backend, 'POST', '/auth/v1/signup', { body: { email: unconfirmed, password: 'secret-123' } }));
    await backend.admin.query('UPDATE halvo.accounts SET confirmed_at = NULL WHERE email = $1', [unconfirmed]);
    const answers = [];
    for (const identity of ['nobody@example.com', 'nobody_at_all', unconfirmed, 'x', '', '   ']) {
      const r = await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity, member_role: 'viewer', target_shared: s.sharedID });
      answers.push(JSON.stringify([r.status, r.json]));
    }
    assert.equal(new Set(answers).size, 1, answers.join('\n'));
    assert.equal(JSON.parse(answers[0])[0], 400);
    await confirmEmail(backend.cluster.connection('halvo'), unconfirmed);
    ok(await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity: unconfirmed, member_role: 'viewer', target_shared: s.sharedID }));
  });

  test('a bare username and its full login address name the same account', async () => {
    const s = await space();
    const made = await createUsername(backend.cluster.connection('halvo'), `crew_${Date.now() % 100000}`, 'secret-123', 4);
    const bare = made.email.split('@')[0];
    ok(await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity: bare, member_role: 'viewer', target_shared: s.sharedID }));
    ok(await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity: made.email.toUpperCase(), member_role: 'editor', target_shared: s.sharedID }));
    const members = (await rpc(backend, s.owner.token, 'halvo_shared_overview', {})).json[0].members;
    const entry = members.filter((m) => m.userID.toLowerCase() === made.id);
    assert.deepEqual(entry.map((m) => [m.identity, m.role, m.active]), [[made.email, 'editor', true]]);
  });

  test('publishing is idempotent for the owner and refused for the library root and nil ids', async () => {
    const s = await space();
    ok(await rpc(backend, s.owner.token, 'halvo_shared_publish', { target_project: s.project }));
    assert.equal((await rpc(backend, s.owner.token, 'halvo_shared_list', {})).json.length, 1);
    const root = crypto.createHash('sha256').update('ZurireHalvo.Library').digest('hex').slice(0, 32)
      .replace(/^(.{8})(.{4})(.{4})(.{4})(.{12})$/, '$1-$2-$3-$4-$5');
    for (const target of [root, '00000000-0000-0000-0000-000000000000']) {
      assert.equal((await rpc(backend, s.stranger.token, 'halvo_shared_publish', { target_project: target })).status, 400);
    }
  });
});

describe('removed members and strangers', () => {
  test('a removed member reads nothing new and can no longer push', async () => {
    const s = await space();
    const before = await pullAll(backend, s.editor.token);
    ok(await rpc(backend, s.owner.token, 'halvo_shared_remove_member', { target_member: s.editor.uid, target_shared: s.sharedID }));
    const later = op({ project: s.project });
    ok(await rpc(backend, s.owner.token, 'halvo_sync_push', { payloads: [later] }));
    const after = await pullAll(backend, s.editor.token, before.cursor);
    assert.deepEqual(after.payloads, []);
    assert.equal((await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: [op({ project: s.project })] })).status, 403);
    const list = (await rpc(backend, s.editor.token, 'halvo_shared_list', {})).json;
    assert.deepEqual(list.map((e) => [e.role, e.active, e.revision]), [['editor', false, 2]]);
    assert.deepEqual((await rpc(backend, s.editor.token, 'halvo_shared_overview', {})).json, []);
    const members = (await rpc(backend, s.owner.token, 'halvo_shared_overview', {})).json[0].members;
    assert.ok(members.every((m) => m.active && m.userID.toLowerCase() !== s.editor.uid));
  });

  test("shared media: members read the uploader's copy; strangers and removed members get 404 and null", async () => {
    const s = await space();
    const bytes = Buffer.from(`still frame ${Date.now()}`);
    const key = await uploadObject(backend, s.owner, bytes);
    ok(await rpc(backend, s.owner.token, 'halvo_sync_push', { payloads: [op({ project: s.project, kind: 'shot', path: '/imageKey', value: key })] }));
    const path = `${s.owner.uid}/${key}`;
    const viewerPath = await rpc(backend, s.viewer.token, 'halvo_sync_image_path', { image_key: key });
    assert.deepEqual(viewerPath.json, { path });
    const got = await raw(backend, 'GET', objectPath(s.owner.uid, key), { token: s.viewer.token });
    assert.equal(got.status, 200);
    assert.ok(got.body.equals(bytes));
    assert.deepEqual((await rpc(backend, s.owner.token, 'halvo_sync_image_path', { image_key: key })).json, { path: null });

    const stranger = await raw(backend, 'GET', objectPath(s.owner.uid, key), { token: s.stranger.token });
    assert.equal(stranger.status, 404);
    assert.deepEqual((await rpc(backend, s.stranger.token, 'halvo_sync_image_path', { image_key: key })).json, { path: null });
    // A private object of the owner stays private to members too.
    const secret = await uploadObject(backend, s.owner, Buffer.from('private'));
    assert.equal((await raw(backend, 'GET', objectPath(s.owner.uid, secret), { token: s.viewer.token })).status, 404);
    assert.deepEqual((await rpc(backend, s.viewer.token, 'halvo_sync_image_path', { image_key: secret })).json, { path: null });
    // An absent object and a refused one look the same.
    const absent = await raw(backend, 'GET', objectPath(s.owner.uid, 'f'.repeat(64)), { token: s.viewer.token });
    assert.deepEqual([absent.status, absent.json], [stranger.status, stranger.json]);

    ok(await rpc(backend, s.owner.token, 'halvo_shared_remove_member', { target_member: s.viewer.uid, target_shared: s.sharedID }));
    assert.equal((await raw(backend, 'GET', objectPath(s.owner.uid, key), { token: s.viewer.token })).status, 404);
    assert.deepEqual((await rpc(backend, s.viewer.token, 'halvo_sync_image_path', { image_key: key })).json, { path: null });
  });
});
