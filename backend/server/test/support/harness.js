// One backend per test file: a fresh cluster, the migrations, and the server on a free port.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { ensureCertificates } from '../../src/certs.js';
import { newPublishableKey, newSecret, checkConfig } from '../../src/config.js';
import { migrate } from '../../src/migrate.js';
import { Cluster } from '../../src/postgres.js';
import { HalvoServer } from '../../src/server.js';

export const UUID_RE = /^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$/;

// requireTestCa false: for a process that makes no requests itself and hands the CA (`ca`) to
// its clients.
export async function startBackend(overrides = {}, { requireTestCa = true } = {}) {
  if (requireTestCa && !process.env.NODE_EXTRA_CA_CERTS) {
    throw new Error('run the backend tests through test/run.js (npm test): it provides the test CA');
  }
  const base = process.env.HALVO_TEST_ROOT ?? os.tmpdir();
  const dir = fs.mkdtempSync(path.join(base, 'pg-'));
  fs.chmodSync(dir, 0o755);
  const cluster = new Cluster(dir, { durable: false });
  const stopCluster = () => {
    try { cluster.stop({ immediate: true }); } catch { /* best effort */ }
    fs.rmSync(dir, { recursive: true, force: true });
  };
  process.once('exit', stopCluster);
  cluster.start();
  await cluster.createDatabase('halvo');
  const admin = cluster.connection('halvo');
  await migrate(admin);
  const certs = ensureCertificates(process.env.HALVO_TEST_CERTS ?? path.join(dir, 'certs'));
  const lines = [];
  const config = checkConfig({
    publishableKey: newPublishableKey(),
    jwtSecret: newSecret(),
    tlsCert: certs.cert,
    tlsKey: certs.key,
    database: cluster.connection('halvo', 'halvo_server'),
    bcryptCost: 4,
    poolSize: 30,
    ...overrides,
  });
  const server = await new HalvoServer(config, { log: (l) => lines.push(l) }).listen();
  const adminPool = new pg.Pool({ ...admin, max: 4 });
  return {
    url: server.url,
    key: config.publishableKey,
    ca: certs.caCert,
    config,
    server,
    logs: lines,
    admin: adminPool,
    cluster,
    async stop() {
      await server.close().catch(() => {});
      await adminPool.end().catch(() => {});
      stopCluster();
      process.removeListener('exit', stopCluster);
    },
  };
}

export function client(backend) {
  return createClient(backend.url, backend.key, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: WebSocket },
  });
}

let counter = 0;
export function uniqueEmail(tag = 'user') {
  counter += 1;
  return `${tag}${counter}-${crypto.randomBytes(3).toString('hex')}@example.com`;
}

// Signs up (auto-confirmed) and returns { sb, session, uid, email, password }.
export async function account(backend, tag) {
  const sb = client(backend);
  const email = uniqueEmail(tag);
  const password = 'correct horse battery';
  const { data, error } = await sb.auth.signUp({ email, password });
  if (error) throw error;
  return { sb, session: data.session, uid: data.user.id, email, password, token: data.session.access_token };
}

// A raw request with our own headers, for forged and malformed calls.
export async function raw(backend, method, pathname, { token, body, headers = {}, apikey = backend.key } = {}) {
  const h = { ...headers };
  if (apikey !== null) h.apikey = apikey;
  if (token) h.Authorization = `Bearer ${token}`;
  if (body !== undefined && !h['Content-Type']) h['Content-Type'] = 'application/json';
  const res = await fetch(backend.url + pathname, {
    method, headers: h, body: body === undefined ? undefined : (typeof body === 'string' || body instanceof Uint8Array ? body : JSON.stringify(body)),
  });
  const buf = Buffer.from(await res.arrayBuffer());
  let json = null;
  try { json = JSON.parse(buf.toString('utf8')); } catch { /* not JSON */ }
  return { status: res.status, headers: res.headers, body: buf, json };
}

export function rpc(backend, token, name, args) {
  return raw(backend, 'POST', `/rest/v1/rpc/${name}`, { token, body: args });
}

// The library root record's id: the first 16 bytes of SHA-256("ZurireHalvo.Library").
export const LIBRARY_ROOT = crypto.createHash('sha256').update('ZurireHalvo.Library').digest('hex').slice(0, 32)
  .replace(/^(.{8})(.{4})(.{4})(.{4})(.{12})$/, '$1-$2-$3-$4-$5').toUpperCase();

// A canonical operation text in the documented format.
export function op({ id = crypto.randomUUID(), project, kind = 'take', path: p = '/notes', value = 'x', record } = {}) {
  const o = {
    deviceID: '5B1E2A0C-7F4D-4B51-9C83-0E6A1D2F3B44',
    id: id.toUpperCase(),
    kind,
    parentID: kind === 'project' ? LIBRARY_ROOT : '9A2B3C4D-5E6F-4071-8293-A4B5C6D7E8F9',
    parents: [],
    path: p,
    projectID: project.toUpperCase(),
    recordID: (record ?? (kind === 'project' ? project : crypto.randomUUID())).toUpperCase(),
    value,
    version: 1,
  };
  return JSON.stringify(o); // keys above are already in ascending order
}


export function sha256hex(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

export function uploadMetadata(objectName) {
  const b64 = (s) => Buffer.from(s, 'utf8').toString('base64');
  return `bucketName ${b64('halvo-sync')},contentType ${b64('application/octet-stream')},objectName ${b64(objectName)}`;
}

// Stores bytes as the account's object through the tus routes; returns the media key.
export async function uploadObject(backend, a, bytes) {
  const key = sha256hex(bytes);
  const tus = { 'Tus-Resumable': '1.0.0' };
  const created = await raw(backend, 'POST', '/storage/v1/upload/resumable', { token: a.token,
    headers: { ...tus, 'Upload-Length': String(bytes.length), 'Upload-Metadata': uploadMetadata(`${a.uid}/${key}`), 'x-upsert': 'false' } });
  if (created.status !== 201) throw new Error(`create: ${created.status}`);
  const patched = await raw(backend, 'PATCH', new URL(created.headers.get('location'), backend.url).pathname, { token: a.token,
    headers: { ...tus, 'Content-Type': 'application/offset+octet-stream', 'Upload-Offset': '0' }, body: bytes });
  if (patched.status !== 204) throw new Error(`patch: ${patched.status}`);
  return key;
}

export const objectPath = (owner, key) => `/storage/v1/object/authenticated/halvo-sync/${owner}/${key}`;

export async function pullAll(backend, token, after = 0) {
  const payloads = [];
  const updates = [];
  let cursor = after;
  for (;;) {
    const r = await rpc(backend, token, 'halvo_sync_pull_review', { after_seq: cursor, page_size: 500 });
    if (r.status !== 200) throw new Error(`pull: ${r.status} ${r.json?.message}`);
    payloads.push(...r.json.payloads);
    updates.push(...r.json.externalUpdates);
    cursor = r.json.cursor;
    if (r.json.payloads.length < 500) return { payloads, updates, cursor };
  }
}
