// Pushes the clients could not read, concurrent identical pushes and request bodies that must not
// pile up in memory.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import https from 'node:https';
import tls from 'node:tls';
import { after, before, describe, test } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import pg from 'pg';
import { createUsername } from '../src/admin.js';
import { ensureCertificates } from '../src/certs.js';
import { Cluster } from '../src/postgres.js';
import { account, client, LIBRARY_ROOT, op, pullAll, rpc, startBackend } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

const ok = (r) => { assert.ok(r.status >= 200 && r.status < 300, `${r.status} ${r.json?.message}`); return r; };

// An owner with a published project, an editor and a viewer.
async function space() {
  const [owner, editor, viewer] = await Promise.all(['owner', 'editor', 'viewer'].map((t) => account(backend, t)));
  const project = crypto.randomUUID().toUpperCase();
  ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [op({ project, kind: 'project', path: '/name' })] }));
  ok(await rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }));
  const sharedID = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json[0].sharedID;
  for (const [who, role] of [[editor, 'editor'], [viewer, 'viewer']]) {
    ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: who.email, member_role: role, target_shared: sharedID }));
  }
  return { owner, editor, viewer, project, sharedID };
}

const texts = async (who) => (await pullAll(backend, who.token)).payloads;

// The object of a canonical operation, changed by `edit`, written with sorted keys again.
function variant(project, edit, base = {}) {
  const o = JSON.parse(op({ project, ...base }));
  edit(o);
  return JSON.stringify(Object.fromEntries(Object.entries(o).sort(([a], [b]) => (a < b ? -1 : 1))));
}

const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);

describe('operation format', () => {
  test('an editor cannot hide a project deletion behind a repeated key', async () => {
    const s = await space();
    const deletion = op({ project: s.project, kind: 'project', path: '@deleted', value: true });
    // Each reads as a plain change where the last repeated key wins and as a deletion where the first does.
    const hidden = [
      deletion.replace('"path":"@deleted"', '"path":"@deleted","path":"/name"'),
      deletion.replace('"value":true', '"value":true,"value":false'),
      deletion.replace('"kind":"project"', '"kind":"project","kind":"take"'),
    ];
    const before = await Promise.all([s.owner, s.editor, s.viewer].map(texts));
    for (const text of hidden) {
      const r = await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: [text] });
      assert.equal(r.status, 400, text);
      assert.equal(r.json.code, '22023');
    }
    assert.deepEqual(await Promise.all([s.owner, s.editor, s.viewer].map(texts)), before);
  });

  test('a text the clients would refuse is refused whole and reaches no member', async () => {
    const s = await space();
    const p = s.project;
    const good = op({ project: p });
    const bad = {
      'unknown key': variant(p, (o) => { o.extra = 1; }),
      'missing deviceID': variant(p, (o) => { delete o.deviceID; }),
      'missing value': variant(p, (o) => { delete o.value; }),
      'missing parentID': variant(p, (o) => { delete o.parentID; }),
      'deviceID not a UUID': variant(p, (o) => { o.deviceID = 'device'; }),
      'version 2': variant(p, (o) => { o.version = 2; }),
      'version 1.0': op({ project: p }).replace('"version":1}', '"version":1.0}'),
      'version as text': variant(p, (o) => { o.version = '1'; }),
      'unknown kind': variant(p, (o) => { o.kind = 'scene'; }),
      'path /id': variant(p, (o) => { o.path = '/id'; }),
      'path without slash': variant(p, (o) => { o.path = 'notes'; }),
      'path member with a dot': variant(p, (o) => { o.path = '/a.b'; }),
      'path member of 65 bytes': variant(p, (o) => { o.path = `/${'a'.repeat(65)}`; }),
      'order path of another kind': variant(p, (o) => { o.path = '@order/shots'; o.value = []; }),
      'order path of the kind as field': variant(p, (o) => { o.kind = 'shot'; o.path = '/takes'; }),
      'order value not ids': variant(p, (o) => { o.kind = 'shot'; o.path = '@order/takes'; o.value = ['x']; }),
      'order value repeats an id': variant(p, (o) => {
        const id = crypto.randomUUID().toUpperCase();
        o.kind = 'shot'; o.path = '@order/takes'; o.value = [id, id.toLowerCase()];
      }),
      '@deleted not boolean': variant(p, (o) => { o.path = '@deleted'; o.value = 'yes'; }),
      'parents repeat an id': variant(p, (o) => { const id = crypto.randomUUID(); o.parents = [id.toUpperCase(), id]; }),
      'parents not ids': variant(p, (o) => { o.parents = [1]; }),
      'project op with another parent': variant(p, (o) => { o.kind = 'project'; o.recordID = p; }),
      'project op naming another record': variant(p, (o) => { o.kind = 'project'; o.parentID = LIBRARY_ROOT; }),
      'record id equal to the project': variant(p, (o) => { o.recordID = p; }),
      'library op in a shared project': variant(p, (o) => { o.kind = 'library'; delete o.parentID; o.path = '/format'; }),
      'repeated key inside the value': op({ project: p }).replace('"value":"x"', '"value":{"a":1,"b":{"c":1,"c":2}}'),
      'nesting deeper than 256': op({ project: p }).replace('"value":"x"', `"value":${nested(256)}`),
      'integer beyond 64 bits': op({ project: p }).replace('"value":"x"', '"value":[18446744073709551616]'),
      'negative integer beyond 64 bits': op({ project: p }).replace('"value":"x"', '"value":{"a":-9223372036854775809}'),
      'number beyond double range': op({ project: p }).replace('"value":"x"', '"value":1e400'),
      'number just beyond double range': op({ project: p }).replace('"value":"x"', '"value":[-1.8e308]'),
      'lone surrogate': op({ project: p }).replace('"value":"x"', '"value":"\\ud800"'),
    };
    const before = await Promise.all([s.owner, s.editor, s.viewer].map(texts));
    for (const [name, text] of Object.entries(bad)) {
      const r = await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: [good, text] });
      assert.equal(r.status, 400, name);
      assert.equal(r.json.code, '22023', name);
    }
    assert.deepEqual(await Promise.all([s.owner, s.editor, s.viewer].map(texts)), before);
  });

  test('a NUL character in any text argument gets the documented refusal', async () => {
    const s = await space();
    const p = s.project;
    const good = op({ project: p });
    const calls = {
      'member identity': ['halvo_shared_set_member', { identity: `${s.viewer.email}\u0000x`, member_role: 'viewer', target_shared: s.sharedID }],
      'member role': ['halvo_shared_set_member', { identity: s.viewer.email, member_role: 'viewer\u0000', target_shared: s.sharedID }],
      'pushed text, inside a string': ['halvo_sync_push', { payloads: [good, good.replace('"value":"x"', '"value":"a\u0000b"')] }],
      'pushed text, between members': ['halvo_sync_push', { payloads: [good.replace(',"value"', ',\u0000"value"')] }],
      'image key': ['halvo_sync_image_path', { image_key: `${'a'.repeat(63)}\u0000` }],
      'review list': ['halvo_shared_review_accept', { reviews: [{ projectID: `${p}\u0000`, sequence: 1 }] }],
      'review list key': ['halvo_shared_review_accept', { reviews: [{ projectID: p, sequence: 1, '\u0000': 1 }] }],
    };
    const before = await Promise.all([s.owner, s.editor, s.viewer].map(texts));
    for (const [name, [procedure, args]] of Object.entries(calls)) {
      const r = await rpc(backend, s.owner.token, procedure, args);
      assert.equal(r.status, 400, name);
      assert.equal(r.json.code, '22023', name);
    }
    assert.deepEqual(await Promise.all([s.owner, s.editor, s.viewer].map(texts)), before);
    const members = (await rpc(backend, s.owner.token, 'halvo_shared_overview', {})).json[0].members;
    assert.deepEqual(members.map((m) => m.role).sort(), ['editor', 'owner', 'viewer']);
  });

  test('operations of every documented shape are accepted', async () => {
    const s = await space();
    const p = s.project;
    const fine = [
      op({ project: LIBRARY_ROOT, kind: 'library', path: '/format', record: LIBRARY_ROOT, value: 2 })
        .replace(/"parentID":"[^"]*",/, ''),
      op({ project: p, kind: 'project', path: '@order/acts', value: [crypto.randomUUID().toUpperCase()] }),
      op({ project: p, kind: 'project', path: '@deleted', value: false }),
      op({ project: p, kind: 'shot', path: '@order/takes', value: null }),
      op({ project: p, kind: 'sheet', path: '/fields', value: { a: { a: [1, 2.5, null, true] }, b: 'é😀' } }),
      op({ project: p, kind: 'take', path: `/${'N'.repeat(64)}`, value: null }),
      variant(p, (o) => { o.parents = [crypto.randomUUID().toUpperCase(), crypto.randomUUID().toLowerCase()]; }),
      op({ project: p.toLowerCase(), value: JSON.parse(nested(255)) }),
      op({ project: p }).replace('"value":"x"', '"value":[18446744073709551615,-9223372036854775808,1.7976931348623157e308,0.00012e312,-1E2,1e-400,0.5,-0]'),
    ];
    const r = ok(await rpc(backend, s.editor.token, 'halvo_sync_push', { payloads: fine }));
    assert.equal(r.json.acknowledged.length, fine.length);
    const got = await texts(s.viewer);
    assert.deepEqual(got.slice(-fine.length + 1), fine.slice(1));
  });
});

describe('concurrency', () => {
  test('the same batch pushed on several connections at once is acknowledged by each and stored once', async () => {
    const a = await account(backend, 'retry');
    const batch = Array.from({ length: 40 }, () => op({ project: crypto.randomUUID() }));
    const answers = await Promise.all(Array.from({ length: 8 }, () => rpc(backend, a.token, 'halvo_sync_push', { payloads: batch })));
    for (const r of answers) {
      assert.equal(r.status, 200, r.json?.message);
      assert.equal(r.json.acknowledged.length, batch.length);
    }
    const pulled = await pullAll(backend, a.token);
    assert.deepEqual(pulled.payloads, batch);
    assert.equal(pulled.cursor, batch.length);
  });
});

describe('publishing during pushes', () => {
  test("the owner's operations pushed while the project is published all reach the members", async () => {
    const [owner, member] = await Promise.all([account(backend, 'pubowner'), account(backend, 'pubmember')]);
    for (let round = 0; round < 12; round += 1) {
      const project = crypto.randomUUID().toUpperCase();
      ok(await rpc(backend, owner.token, 'halvo_sync_push', { payloads: [op({ project, kind: 'project', path: '/name' })] }));
      const batches = Array.from({ length: 6 }, () => Array.from({ length: 20 }, () => op({ project })));
      const answers = await Promise.all([
        rpc(backend, owner.token, 'halvo_shared_publish', { target_project: project }),
        ...batches.map((payloads) => rpc(backend, owner.token, 'halvo_sync_push', { payloads })),
      ]);
      answers.forEach(ok);
      const list = (await rpc(backend, owner.token, 'halvo_shared_list', {})).json;
      const sharedID = list.find((e) => e.projectID === project).sharedID;
      ok(await rpc(backend, owner.token, 'halvo_shared_set_member', { identity: member.email, member_role: 'viewer', target_shared: sharedID }));
      const got = new Set((await texts(member)).filter((t) => JSON.parse(t).projectID === project));
      const missing = batches.flat().filter((t) => !got.has(t));
      assert.equal(missing.length, 0, `round ${round}: ${missing.length} of the owner's operations stayed private`);
    }
  });
});

describe('member identities', () => {
  test('identities beginning or ending with "v" are trimmed of white space only', async () => {
    const s = await space();
    const tag = crypto.randomBytes(3).toString('hex');
    const email = `vera-${tag}@studio.tv`;
    const { error } = await client(backend).auth.signUp({ email, password: 'secret-123' });
    assert.equal(error, null);
    const made = await createUsername(backend.cluster.connection('halvo'), `viv${tag}v`, 'secret-123', 4);
    const bare = made.email.split('@')[0];
    for (const identity of [email, `\v ${email.toUpperCase()}\t`, bare, `${bare}\v`]) {
      ok(await rpc(backend, s.owner.token, 'halvo_shared_set_member', { identity, member_role: 'viewer', target_shared: s.sharedID }));
    }
    const members = (await rpc(backend, s.owner.token, 'halvo_shared_overview', {})).json[0].members;
    assert.deepEqual(members.map((m) => m.identity).filter((i) => i === email || i === made.email).sort(), [made.email, email].sort());
  });
});

describe('request bodies in memory', () => {
  // A request whose body arrives in two parts; resolves with its status once `release` is called.
  function heldRequest(b, token, size) {
    let release;
    const gate = new Promise((r) => { release = r; });
    const sent = new Promise((resolve, reject) => {
      const url = new URL('/rest/v1/rpc/halvo_shared_list', b.url);
      const req = https.request(url, { method: 'POST', headers: { apikey: b.key, Authorization: `Bearer ${token}`,
        'Content-Type': 'application/json', 'Content-Length': String(size) } }, (res) => {
        res.resume();
        res.on('end', () => resolve(res.statusCode));
      });
      req.on('error', reject);
      req.write(' '.repeat(size - 2));
      gate.then(() => req.end('{}'));
    });
    return { release, sent };
  }

  test('bodies of concurrent requests share one bound; a refused request gets 503 and the bound is given back', async () => {
    const b = await startBackend({ bodyBudgetBytes: 3 * 1024 * 1024 });
    try {
      const a = await account(b, 'budget');
      const big = (n) => `{"payloads":[${JSON.stringify('x'.repeat(n))}]}`;
      const held = heldRequest(b, a.token, 2 * 1024 * 1024);
      // Wait until the server holds most of the first body.
      for (let i = 0; i < 200 && b.server.bodyBudget.available > 1.5 * 1024 * 1024; i += 1) {
        await new Promise((r) => { setTimeout(r, 10); });
      }
      const refused = await rpc(b, a.token, 'halvo_sync_push', { payloads: ['x'.repeat(1536 * 1024)] });
      assert.equal(refused.status, 503);
      assert.equal(refused.json.code, 'server_busy');
      held.release();
      assert.equal(await held.sent, 200);
      for (let i = 0; i < 4; i += 1) {
        const r = await rpc(b, a.token, 'halvo_sync_push', big(2 * 1024 * 1024));
        assert.equal(r.status, 400, r.json?.message);
      }
      assert.equal(b.server.bodyBudget.available, 3 * 1024 * 1024);
    } finally {
      await b.stop();
    }
  });
});

describe('cluster', () => {
  test('a kept cluster writes durably; only throwaway clusters skip fsync', async () => {
    const dir = fs.mkdtempSync(path.join(process.env.HALVO_TEST_ROOT, 'durable-'));
    fs.chmodSync(dir, 0o755);
    const settings = async (cluster) => {
      cluster.start();
      const c = new pg.Client(cluster.connection('postgres'));
      await c.connect();
      try {
        return (await c.query("SELECT current_setting('fsync') AS f, current_setting('full_page_writes') AS p")).rows[0];
      } finally {
        await c.end();
        cluster.stop();
      }
    };
    try {
      assert.deepEqual(await settings(new Cluster(path.join(dir, 'kept'))), { f: 'on', p: 'on' });
      assert.equal((await settings(new Cluster(path.join(dir, 'scratch'), { durable: false }))).f, 'off');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('idle connections', () => {
  test('a connection that sends no request is closed; a slow answer is not cut', async () => {
    const b = await startBackend({ idleTimeoutMs: 300, faults: { delayMs: { '/rest/v1/rpc/halvo_shared_list': 900 } } });
    try {
      const { port } = new URL(b.url);
      const silent = tls.connect({ host: '127.0.0.1', port: Number(port), ca: fs.readFileSync(process.env.NODE_EXTRA_CA_CERTS) });
      const closed = new Promise((resolve) => { silent.on('close', resolve); });
      silent.on('error', () => {});
      await closed;
      const a = await account(b, 'slow');
      const r = await rpc(b, a.token, 'halvo_shared_list', {});
      assert.deepEqual([r.status, r.json], [200, []]);
    } finally {
      await b.stop();
    }
  });
});

describe('connection count', () => {
  test('connections beyond maxConnections are refused; the open ones keep working', async () => {
    const b = await startBackend({ maxConnections: 3 });
    const open = [];
    try {
      const { port } = new URL(b.url);
      const ca = fs.readFileSync(process.env.NODE_EXTRA_CA_CERTS);
      const connect = () => new Promise((resolve) => {
        const socket = tls.connect({ host: '127.0.0.1', port: Number(port), ca });
        open.push(socket);
        socket.on('error', () => {});
        socket.once('secureConnect', () => resolve('secure'));
        socket.once('close', () => resolve('closed'));
      });
      assert.deepEqual(await Promise.all([connect(), connect(), connect()]), ['secure', 'secure', 'secure']);
      assert.equal(await connect(), 'closed');
      // One of the admitted connections still answers a request.
      const answer = await new Promise((resolve, reject) => {
        const req = https.request({ host: '127.0.0.1', port: Number(port), method: 'POST', path: '/rest/v1/rpc/halvo_shared_list',
          createConnection: () => open[0], headers: { apikey: b.key, 'Content-Type': 'application/json' } }, (res) => {
          res.resume();
          res.on('end', () => resolve(res.statusCode));
        });
        req.on('error', reject);
        req.end('{}');
      });
      assert.equal(answer, 401);
    } finally {
      open.forEach((s) => s.destroy());
      await b.stop();
    }
  });
});

describe('development certificates', () => {
  const openssl = (...args) => execFileSync('openssl', args, { stdio: ['ignore', 'pipe', 'ignore'] });
  const validForADay = (file) => { try { openssl('x509', '-in', file, '-noout', '-checkend', '86400'); return true; } catch { return false; } };
  const expire = (dir, file) => {
    openssl('req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=old', '-keyout', path.join(dir, 'old.key'), '-out', path.join(dir, 'old.csr'));
    openssl('x509', '-req', '-in', path.join(dir, 'old.csr'), '-signkey', path.join(dir, 'old.key'), '-days', '-1', '-out', file);
    assert.equal(validForADay(file), false);
  };

  test('an expired server certificate is issued again by the kept CA; an expired CA is made anew', () => {
    const dir = fs.mkdtempSync(path.join(process.env.HALVO_TEST_ROOT, 'certs-'));
    const scratch = fs.mkdtempSync(path.join(process.env.HALVO_TEST_ROOT, 'old-'));
    try {
      const files = ensureCertificates(dir);
      const ca = fs.readFileSync(files.caCert);
      expire(scratch, files.cert);
      ensureCertificates(dir);
      assert.ok(validForADay(files.cert));
      assert.ok(fs.readFileSync(files.caCert).equals(ca), 'the CA is kept');
      openssl('verify', '-CAfile', files.caCert, files.cert);

      expire(scratch, files.caCert);
      ensureCertificates(dir);
      assert.ok(validForADay(files.caCert) && validForADay(files.cert));
      openssl('verify', '-CAfile', files.caCert, files.cert);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });
});
