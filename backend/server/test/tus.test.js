// Resumable uploads (tus 1.0.0): tus-js-client as the outside client, raw requests for the
// refusals.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import https from 'node:https';
import { after, before, describe, test } from 'node:test';
import * as tus from 'tus-js-client';
import { account, objectPath, raw, sha256hex, startBackend, uploadMetadata } from './support/harness.js';

let backend;
before(async () => { backend = await startBackend(); });
after(async () => { await backend?.stop(); });

const TUS = { 'Tus-Resumable': '1.0.0' };
const MiB = 1024 * 1024;

function tusUpload(a, bytes, { uploadUrl, chunkSize = MiB, onChunk, key = sha256hex(bytes) } = {}) {
  const log = [];
  let upload;
  const done = new Promise((resolve, reject) => {
    upload = new tus.Upload(bytes, {
      endpoint: `${backend.url}/storage/v1/upload/resumable`,
      uploadUrl,
      chunkSize,
      retryDelays: null,
      storeFingerprintForResuming: false,
      headers: { apikey: backend.key, Authorization: `Bearer ${a.token}`, 'x-upsert': 'false' },
      metadata: { bucketName: 'halvo-sync', objectName: `${a.uid}/${key}`, contentType: 'application/octet-stream' },
      onAfterResponse(req, res) {
        log.push([req.getMethod(), res.getStatus(), req.getHeader('Upload-Offset') ?? null, res.getHeader('Upload-Offset') ?? null]);
      },
      onChunkComplete(size, sent) { onChunk?.(upload, sent); },
      onSuccess: () => resolve(),
      onError: (e) => reject(e),
    });
    upload.start();
  });
  return { upload, done, log };
}

function create(a, length, objectName, headers = {}) {
  return raw(backend, 'POST', '/storage/v1/upload/resumable', { token: a.token,
    headers: { ...TUS, 'Upload-Length': String(length), 'Upload-Metadata': uploadMetadata(objectName), ...headers } });
}

const pathOf = (r) => new URL(r.headers.get('location'), `${backend.url}/`).pathname;

function patch(a, path, offset, body, headers = {}) {
  return raw(backend, 'PATCH', path, { token: a.token, body,
    headers: { ...TUS, 'Content-Type': 'application/offset+octet-stream', 'Upload-Offset': String(offset), ...headers } });
}

describe('tus-js-client', () => {
  test('a chunked upload stores the object under the account', async () => {
    const a = await account(backend, 'tus');
    const bytes = crypto.randomBytes(3 * MiB + 12345);
    const { done, log } = tusUpload(a, bytes);
    await done;
    assert.deepEqual(log.map(([m, s]) => `${m} ${s}`), ['POST 201', 'PATCH 204', 'PATCH 204', 'PATCH 204', 'PATCH 204']);
    assert.deepEqual(log.slice(1).map((l) => Number(l[3])), [MiB, 2 * MiB, 3 * MiB, bytes.length]);
    const got = await raw(backend, 'GET', objectPath(a.uid, sha256hex(bytes)), { token: a.token });
    assert.equal(got.status, 200);
    assert.ok(got.body.equals(bytes));
  });

  test('an interrupted transfer resumes from the offset the server reports', async () => {
    const a = await account(backend, 'resume');
    const bytes = crypto.randomBytes(3 * MiB + 7);
    let aborted;
    const stopped = new Promise((resolve) => { aborted = resolve; });
    const first = tusUpload(a, bytes, { onChunk: (u, sent) => { if (sent === MiB) u.abort().then(() => aborted('aborted')); } });
    assert.equal(await Promise.race([first.done.then(() => 'finished'), stopped]), 'aborted');
    const url = first.upload.url;
    assert.ok(url.startsWith(`${backend.url}/storage/v1/upload/resumable/`));
    const head = await raw(backend, 'HEAD', new URL(url).pathname, { token: a.token, headers: TUS });
    assert.deepEqual([head.status, head.headers.get('upload-offset'), head.headers.get('upload-length'), head.headers.get('cache-control')],
      [200, String(MiB), String(bytes.length), 'no-store']);

    const second = tusUpload(a, bytes, { uploadUrl: url });
    await second.done;
    assert.deepEqual(second.log[0].slice(0, 2), ['HEAD', 200]);
    assert.equal(second.log[1][2], String(MiB));
    const got = await raw(backend, 'GET', objectPath(a.uid, sha256hex(bytes)), { token: a.token });
    assert.ok(got.body.equals(bytes));
  });
});

describe('refusals', () => {
  test('creation: 413 over 25,000,000 bytes, 409 for an existing object, 403 for another account', async () => {
    const a = await account(backend, 'create');
    const b = await account(backend, 'other');
    const key = 'a'.repeat(64);
    assert.equal((await create(a, 25000001, `${a.uid}/${key}`)).status, 413);
    const max = await create(a, 25000000, `${a.uid}/${key}`);
    assert.equal(max.status, 201);
    assert.equal(max.headers.get('tus-resumable'), '1.0.0');
    assert.equal((await create(a, 10, `${b.uid}/${key}`)).status, 403);
    assert.equal((await create(a, 10, `${a.uid}/${'A'.repeat(64)}`)).status, 400);
    assert.equal((await create(a, 10, `${a.uid}/${key}/x`)).status, 400);
    assert.equal((await raw(backend, 'POST', '/storage/v1/upload/resumable', { token: a.token,
      headers: { ...TUS, 'Upload-Length': '10', 'Upload-Metadata': uploadMetadata(`${a.uid}/${key}`).replace(/^bucketName \S+/, `bucketName ${Buffer.from('other').toString('base64')}`) } })).status, 404);
    assert.equal((await create(a, 10, `${a.uid}/${key}`, { 'Tus-Resumable': '0.2.2' })).status, 412);

    const bytes = Buffer.from('existing object');
    const existing = await create(a, bytes.length, `${a.uid}/${sha256hex(bytes)}`);
    assert.equal((await patch(a, pathOf(existing), 0, bytes)).status, 204);
    assert.equal((await create(a, bytes.length, `${a.uid}/${sha256hex(bytes)}`)).status, 409);
  });

  test('offsets: 409 on a wrong offset, 415 on a wrong type, 404 for another account, 413 for a huge chunk', async () => {
    const a = await account(backend, 'offsets');
    const b = await account(backend, 'stranger');
    const bytes = crypto.randomBytes(1000);
    const c = await create(a, bytes.length, `${a.uid}/${sha256hex(bytes)}`);
    const path = pathOf(c);
    assert.equal((await patch(a, path, 0, bytes.subarray(0, 400))).headers.get('upload-offset'), '400');
    assert.equal((await patch(a, path, 0, bytes.subarray(0, 400))).status, 409);
    assert.equal((await patch(a, path, 500, bytes.subarray(500))).status, 409);
    assert.equal((await patch(a, path, 400, bytes.subarray(400), { 'Content-Type': 'application/json' })).status, 415);
    assert.equal((await patch(b, path, 400, bytes.subarray(400))).status, 404);
    assert.equal((await raw(backend, 'HEAD', path, { token: b.token, headers: TUS })).status, 404);
    assert.equal((await patch(a, path, 400, Buffer.concat([bytes.subarray(400), Buffer.from('extra')]))).status, 400);
    const big = await create(a, 20000000, `${a.uid}/${'b'.repeat(64)}`);
    assert.equal((await patch(a, pathOf(big), 0, Buffer.alloc(8 * MiB + 1))).status, 413);
    assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).headers.get('upload-offset'), '400');
    const end = await patch(a, path, 400, bytes.subarray(400));
    assert.deepEqual([end.status, end.headers.get('upload-offset')], [204, '1000']);
  });

  test('a connection dropped in the middle of a chunk leaves the offset where it was', async () => {
    const a = await account(backend, 'drop');
    const bytes = crypto.randomBytes(2 * MiB);
    const path = pathOf(await create(a, bytes.length, `${a.uid}/${sha256hex(bytes)}`));
    await new Promise((resolve) => {
      const req = https.request(`${backend.url}${path}`, { method: 'PATCH', headers: { ...TUS, apikey: backend.key,
        Authorization: `Bearer ${a.token}`, 'Content-Type': 'application/offset+octet-stream', 'Upload-Offset': '0',
        'Content-Length': String(bytes.length) } });
      req.on('error', () => resolve());
      req.write(bytes.subarray(0, MiB), () => setTimeout(() => { req.destroy(); resolve(); }, 100));
    });
    const head = await raw(backend, 'HEAD', path, { token: a.token, headers: TUS });
    assert.equal(head.headers.get('upload-offset'), '0');
    assert.equal((await patch(a, path, 0, bytes)).status, 204);
  });

  test('410 after expiry', async () => {
    const a = await account(backend, 'expiry');
    const bytes = crypto.randomBytes(100);
    const path = pathOf(await create(a, bytes.length, `${a.uid}/${sha256hex(bytes)}`));
    assert.equal((await patch(a, path, 0, bytes.subarray(0, 10))).status, 204);
    await backend.admin.query("UPDATE halvo.uploads SET expires_at = now() - interval '1 second' WHERE id = $1", [path.split('/').pop()]);
    assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).status, 410);
    assert.equal((await patch(a, path, 10, bytes.subarray(10))).status, 410);
  });

  test('a completed upload whose bytes do not hash to its key is dropped', async () => {
    const a = await account(backend, 'mismatch');
    const bytes = crypto.randomBytes(5000);
    const claimed = sha256hex(Buffer.from('something else'));
    const path = pathOf(await create(a, bytes.length, `${a.uid}/${claimed}`));
    assert.equal((await patch(a, path, 0, bytes.subarray(0, 2000))).status, 204);
    const last = await patch(a, path, 2000, bytes.subarray(2000));
    assert.equal(last.status, 400);
    assert.equal(last.json.code, 'hash_mismatch');
    assert.equal((await raw(backend, 'HEAD', path, { token: a.token, headers: TUS })).status, 410);
    assert.equal((await raw(backend, 'GET', objectPath(a.uid, claimed), { token: a.token })).status, 404);
    // tus-js-client sees the refusal as an error, not a success.
    await assert.rejects(tusUpload(a, bytes, { key: claimed }).done);
  });

  test('a relative Location resolves against the service address', async () => {
    const b = await startBackend({ locationMode: 'relative' });
    try {
      const a = await account(b, 'relative');
      const bytes = Buffer.from('relative');
      const r = await raw(b, 'POST', '/storage/v1/upload/resumable', { token: a.token,
        headers: { ...TUS, 'Upload-Length': String(bytes.length), 'Upload-Metadata': uploadMetadata(`${a.uid}/${sha256hex(bytes)}`) } });
      assert.equal(r.status, 201);
      assert.match(r.headers.get('location'), /^storage\/v1\/upload\/resumable\/[0-9a-f-]{36}$/);
      const target = new URL(r.headers.get('location'), `${b.url}/`);
      assert.equal(target.origin, b.url);
    } finally {
      await b.stop();
    }
  });
});
