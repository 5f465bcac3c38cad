// Test faults for client tests: each is off unless the configuration asks for it.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, beforeEach, test } from 'node:test';
import { account, op, raw, rpc, sha256hex, startBackend, uploadMetadata } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend({ faults: {} }); });
after(async () => { await backend?.stop(); });
beforeEach(() => { backend.config.faults = {}; });

const TUS = { 'Tus-Resumable': '1.0.0' };

async function created(a, bytes) {
  const r = await raw(backend, 'POST', '/storage/v1/upload/resumable', { token: a.token,
    headers: { ...TUS, 'Upload-Length': String(bytes.length), 'Upload-Metadata': uploadMetadata(`${a.uid}/${sha256hex(bytes)}`) } });
  assert.equal(r.status, 201);
  return r.headers.get('location');
}

test('HEAD answers the configured status', async () => {
  const a = await account(backend, 'head');
  const path = new URL(await created(a, Buffer.from('head'))).pathname;
  backend.config.faults = { headStatus: 410 };
  assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).status, 410);
  backend.config.faults = {};
  assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).status, 200);
});

test('the connection drops once after the configured PATCH bytes; the offset stays', async () => {
  const a = await account(backend, 'dropper');
  const bytes = crypto.randomBytes(2 * 1024 * 1024);
  const path = new URL(await created(a, bytes)).pathname;
  backend.config.faults = { dropPatchAfterBytes: 1024 * 1024 };
  const headers = { ...TUS, 'Content-Type': 'application/offset+octet-stream', 'Upload-Offset': '0' };
  await assert.rejects(raw(backend, 'PATCH', path, { token: a.token, headers, body: bytes }));
  assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).headers.get('upload-offset'), '0');
  assert.equal((await raw(backend, 'PATCH', path, { token: a.token, headers, body: bytes })).status, 204);
});

test('Location on another origin, HTML error bodies, forced short pages and delays', async () => {
  const a = await account(backend, 'misc');
  backend.config.faults = { locationOrigin: 'https://elsewhere.invalid:8443' };
  assert.match(await created(a, Buffer.from('elsewhere')), /^https:\/\/elsewhere\.invalid:8443\/storage\/v1\/upload\/resumable\//);

  backend.config.faults = { htmlErrorRoutes: ['/rest/v1/rpc/halvo_shared_list'] };
  const html = await rpc(backend, a.token, 'halvo_shared_list', {});
  assert.equal(html.status, 500);
  assert.match(html.headers.get('content-type'), /text\/html/);
  assert.equal(html.json, null);

  backend.config.faults = { pageSize: 7 };
  const texts = Array.from({ length: 20 }, () => op({ project: crypto.randomUUID() }));
  assert.equal((await rpc(backend, a.token, 'halvo_sync_push', { payloads: texts })).status, 200);
  const short = (await rpc(backend, a.token, 'halvo_sync_pull_review', { after_seq: 0, page_size: 500 })).json;
  assert.deepEqual([short.payloads.length, short.cursor], [7, 7]);

  backend.config.faults = { delayMs: { '/rest/v1/rpc/halvo_shared_overview': 50 } };
  assert.equal((await rpc(backend, a.token, 'halvo_shared_overview', {})).status, 200);
});
