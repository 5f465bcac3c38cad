// Feeds and pages: page size, cursors, commit order under concurrent pushes, back-fill on
// joining, idempotent pushes and update notices.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { account, op, pullAll, rpc, startBackend } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

const ok = (r) => { assert.ok(r.status >= 200 && r.status < 300, `${r.status} ${r.json?.message}`); return r; };
const idOf = (t) => JSON.parse(t).id;

async function pushAll(a, texts, batch = 100) {
  for (let i = 0; i < texts.length; i += batch) {
    ok(await rpc(backend, a.token, 'halvo_sync_push', { payloads: texts.slice(i, i + batch) }));
  }
}

describe('pages and cursors', () => {
  test('1,200 operations come in pages of 500, 500 and 200 with rising cursors', async () => {
    const a = await account(backend, 'pages');
    const project = crypto.randomUUID();
    const texts = Array.from({ length: 1200 }, (_, i) => op({ project, value: i }));
    await pushAll(a, texts);
    const sizes = [];
    const cursors = [];
    let after = 0;
    const seen = [];
    for (;;) {
      const r = ok(await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: after, page_size: 500 })).json;
      assert.ok(r.cursor >= after);
      sizes.push(r.payloads.length);
      cursors.push(r.cursor);
      seen.push(...r.payloads);
      after = r.cursor;
      if (r.payloads.length < 500) break;
    }
    assert.deepEqual(sizes, [500, 500, 200]);
    assert.deepEqual(cursors, [500, 1000, 1200]);
    assert.deepEqual(seen, texts);
  });

  test('a page of exactly 500 is followed by an empty page whose cursor equals after_seq', async () => {
    const a = await account(backend, 'exact');
    await pushAll(a, Array.from({ length: 500 }, () => op({ project: crypto.randomUUID() })));
    const first = (await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: 0, page_size: 500 })).json;
    assert.equal(first.payloads.length, 500);
    const second = (await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: first.cursor, page_size: 500 })).json;
    assert.deepEqual(second, { payloads: [], cursor: first.cursor, externalUpdates: [] });
  });

  test('page size is clamped to 1..500 and the cursor never drops below after_seq', async () => {
    const a = await account(backend, 'clamp');
    await pushAll(a, Array.from({ length: 520 }, () => op({ project: crypto.randomUUID() })));
    const table = [[0, 10, 10, 10], [0, 0, 1, 1], [0, -5, 1, 1], [0, 5000, 500, 500], [515, 500, 5, 520],
      [520, 500, 0, 520], [1000000, 500, 0, 1000000], [-3, 2, 2, 2]];
    for (const [afterSeq, size, count, cursor] of table) {
      const r = ok(await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: afterSeq, page_size: size })).json;
      assert.deepEqual([r.payloads.length, r.cursor], [count, cursor], `after ${afterSeq} size ${size}`);
    }
  });

  test('pages are filled to 500 whatever the size of the payloads', async () => {
    const a = await account(backend, 'big');
    const filler = 'x'.repeat(40000);
    await pushAll(a, Array.from({ length: 520 }, () => op({ project: crypto.randomUUID(), value: filler })), 50);
    const r = ok(await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: 0, page_size: 500 })).json;
    assert.equal(r.payloads.length, 500);
  });
});

describe('pushes', () => {
  test('a re-push of the same batch is acknowledged again and stored once', async () => {
    const a = await account(backend, 'repush');
    const texts = Array.from({ length: 5 }, () => op({ project: crypto.randomUUID() }));
    const first = ok(await rpc(backend, a.token, 'halvo_sync_push', { payloads: texts })).json;
    const second = ok(await rpc(backend, a.token, 'halvo_sync_push', { payloads: [...texts].reverse() })).json;
    assert.deepEqual(first.acknowledged, texts.map(idOf));
    assert.deepEqual(second.acknowledged, [...texts].reverse().map(idOf));
    const pulled = await pullAll(backend, a.token);
    assert.deepEqual(pulled.payloads, texts);
    assert.equal(pulled.cursor, 5);
  });

  test('a re-push of a known id with other text is refused and nothing of the batch is stored', async () => {
    const a = await account(backend, 'conflict');
    const project = crypto.randomUUID();
    const id = crypto.randomUUID();
    ok(await rpc(backend, a.token, 'halvo_sync_push', { payloads: [op({ id, project, value: 'first' })] }));
    const fresh = op({ project });
    const changed = await rpc(backend, a.token, 'halvo_sync_push', { payloads: [fresh, op({ id, project, value: 'second' })] });
    assert.equal(changed.status, 409);
    assert.equal(changed.json.code, '23505');
    // The same id twice in one batch with two texts is refused too.
    const other = crypto.randomUUID();
    const twice = await rpc(backend, a.token, 'halvo_sync_push', { payloads: [op({ id: other, project, value: 1 }), op({ id: other, project, value: 2 })] });
    assert.equal(twice.status, 409);
    const pulled = await pullAll(backend, a.token);
    assert.equal(pulled.payloads.length, 1);
    assert.ok(pulled.payloads[0].includes('"first"'));
  });

  test('more than 500 payloads or a payload without id or project is refused', async () => {
    const a = await account(backend, 'limits');
    const many = Array.from({ length: 501 }, () => op({ project: crypto.randomUUID() }));
    assert.equal((await rpc(backend, a.token, 'halvo_sync_push', { payloads: many })).status, 400);
    for (const bad of ['{}', '[]', '{"id":"x","projectID":"y","kind":"take"}', '"text"', '{"id":1}']) {
      assert.equal((await rpc(backend, a.token, 'halvo_sync_push', { payloads: [bad] })).status, 400, bad);
    }
  });

  test('commit order equals sequence order under concurrent pushes: a polling reader misses nothing', async () => {
    const owner = await account(backend, 'busy');
    const editors = await Promise.all([1, 2, 3].map(() => account(backend, 'busyeditor')));
    const project = crypto.randomUUID().toUpperCase();
    ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
    const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
    for (const e of editors) {
      ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: e.email, member_role: 'editor', target_shared: sharedID }));
    }
    // Six writers: three editors of the shared project and three connections of the owner.
    const writers = [...editors, owner, owner, owner];
    const expected = new Set();
    let done = false;
    const pushes = writers.map(async (w, n) => {
      for (let b = 0; b < 25; b += 1) {
        const texts = Array.from({ length: 20 }, (_, i) =>
          op({ project: n < 3 || i % 2 ? project : crypto.randomUUID(), value: `${n}/${b}/${i}` }));
        texts.forEach((t) => expected.add(t));
        ok(await rpc(backend, w.token, 'halvo_sync_push', { payloads: texts }));
      }
    });
    const seen = [];
    const reader = (async () => {
      let cursor = 0;
      for (;;) {
        const finished = done;
        const r = ok(await rpc(backend, owner.token, 'halvo_sync_pull_review', { after_seq: cursor, page_size: 500 })).json;
        assert.ok(r.cursor >= cursor);
        seen.push(...r.payloads);
        cursor = r.cursor;
        if (finished && r.payloads.length < 500) return;
      }
    })();
    await Promise.all(pushes);
    done = true;
    await reader;
    assert.equal(seen.length, expected.size);
    assert.equal(new Set(seen).size, seen.length);
    assert.deepEqual(new Set(seen), expected);
  });
});

describe('joining and update notices', () => {
  test('a joining member gets the whole history after its own cursor, once', async () => {
    const owner = await account(backend, 'history');
    const member = await account(backend, 'joiner');
    const project = crypto.randomUUID().toUpperCase();
    const history = Array.from({ length: 650 }, (_, i) => op({ project, value: i }));
    await pushAll(owner, history);
    ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
    const own = Array.from({ length: 3 }, () => op({ project: crypto.randomUUID() }));
    await pushAll(member, own);
    const start = await pullAll(backend, member.token);
    assert.equal(start.cursor, 3);
    const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
    ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: member.email, member_role: 'viewer', target_shared: sharedID }));
    const joined = await pullAll(backend, member.token, start.cursor);
    assert.deepEqual(joined.payloads, history);
    assert.equal(joined.cursor, 653);

    // Removed, then added again: only what was pushed meanwhile arrives.
    ok(await rpc(backend, owner.token, 'halvo_shared_remove_member', { target_member: member.uid, target_shared: sharedID }));
    const meanwhile = op({ project });
    ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [meanwhile] }));
    ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: member.email, member_role: 'editor', target_shared: sharedID }));
    const back = await pullAll(backend, member.token, joined.cursor);
    assert.deepEqual(back.payloads, [meanwhile]);
    const entry = (await rpc(backend, member.token, 'halvo_shared_list', {})).json[0];
    assert.deepEqual([entry.role, entry.active, entry.revision], ['editor', true, 3]);
  });

  test('members joining while pushes run get every operation of the space exactly once', async () => {
    const owner = await account(backend, 'racer');
    const joiners = await Promise.all([1, 2, 3, 4].map(() => account(backend, 'racejoiner')));
    const project = crypto.randomUUID().toUpperCase();
    ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [op({ project })] }));
    ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
    const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
    const pushes = [0, 1].map(async () => {
      for (let b = 0; b < 20; b += 1) {
        ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: Array.from({ length: 10 }, () => op({ project })) }));
      }
    });
    const joins = (async () => {
      for (const j of joiners) {
        ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: j.email, member_role: 'viewer', target_shared: sharedID }));
      }
    })();
    await Promise.all([...pushes, joins]);
    const all = (await pullAll(backend, owner.token)).payloads;
    assert.equal(all.length, 401);
    for (const j of joiners) {
      const got = (await pullAll(backend, j.token)).payloads;
      assert.equal(got.length, all.length);
      assert.deepEqual(new Set(got), new Set(all));
    }
  });

  test('notices name the other actor; accepting them shows as approvedSequence', async () => {
    const owner = await account(backend, 'notices');
    const editor = await account(backend, 'noticeeditor');
    const project = crypto.randomUUID().toUpperCase();
    ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [op({ project })] }));
    ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
    const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
    ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: editor.email, member_role: 'editor', target_shared: sharedID }));
    let ov = (await rpc(backend, owner.token, 'halvo_shared_overview', {})).json[0];
    assert.equal(ov.update, undefined);
    assert.equal(ov.approvedSequence, 0);

    ok(await rpc(backend, editor.token, 'halvo_sync_push', { payloads: [op({ project }), op({ project })] }));
    ok(await rpc(backend, editor.token, 'halvo_sync_push', { payloads: [op({ project })] }));
    ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [op({ project })] }));
    const pulled = await pullAll(backend, owner.token);
    const expected = { projectID: project, sequence: 2, actorID: editor.uid.toUpperCase(), identity: editor.email };
    assert.deepEqual(pulled.updates.at(-1), expected);
    const editorView = await pullAll(backend, editor.token);
    assert.equal(editorView.updates.at(-1).sequence, 3);
    assert.equal(editorView.updates.at(-1).actorID, owner.uid.toUpperCase());
    ov = (await rpc(backend, owner.token, 'halvo_shared_overview', {})).json[0];
    assert.deepEqual(ov.update, expected);

    ok(await rpc(backend, owner.token, 'halvo_shared_review_accept', { reviews: [
      { projectID: project, sequence: 99 }, { projectID: crypto.randomUUID(), sequence: 5 }] }));
    ov = (await rpc(backend, owner.token, 'halvo_shared_overview', {})).json[0];
    assert.equal(ov.approvedSequence, 3);
    ok(await rpc(backend, owner.token, 'halvo_shared_review_accept', { reviews: [{ projectID: project, sequence: 1 }] }));
    assert.equal((await rpc(backend, owner.token, 'halvo_shared_overview', {})).json[0].approvedSequence, 3);
    for (const reviews of [{}, [{ projectID: 'x', sequence: 1 }], [{ projectID: project, sequence: 1.5 }], [{ projectID: project }]]) {
      assert.equal((await rpc(backend, owner.token, 'halvo_shared_review_accept', { reviews })).status, 400);
    }
  });
});
