// backend-bench push-pull: 20 accounts push 100,000 operations in batches of 100 from concurrent
// connections, then pull them all back in pages of 500. The pull rate is compared with a bare
// SELECT of the same rows, page by page, through pg. pull_ratio = bare rate / pull rate.
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import { ensureCertificates } from '../src/certs.js';
import { checkConfig, newPublishableKey, newSecret } from '../src/config.js';
import { migrate } from '../src/migrate.js';
import { Cluster } from '../src/postgres.js';
import { HalvoServer } from '../src/server.js';

const ACCOUNTS = Number(process.env.BENCH_ACCOUNTS ?? 20);
const OPS = Number(process.env.BENCH_OPS ?? 100000);
const BATCH = 100;
const PAGE = 500;

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'halvo-bench-'));
fs.chmodSync(root, 0o755);
const cluster = new Cluster(path.join(root, 'pg'), { durable: false });
let server;
const cleanup = () => {
  try { cluster.stop({ immediate: true }); } catch { /* not running */ }
  fs.rmSync(root, { recursive: true, force: true });
};
process.on('exit', cleanup);
process.on('SIGINT', () => process.exit(130));

function post(agent, url, key, pathname, body, token) {
  return new Promise((resolve, reject) => {
    const data = Buffer.from(JSON.stringify(body));
    const req = https.request(url + pathname, { method: 'POST', agent, headers: { apikey: key, 'Content-Type': 'application/json',
      'Content-Length': data.length, ...(token ? { Authorization: `Bearer ${token}` } : {}) } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        if (res.statusCode >= 300) reject(new Error(`${pathname}: ${res.statusCode} ${text}`));
        else resolve(text ? JSON.parse(text) : null);
      });
    });
    req.on('error', reject);
    req.end(data);
  });
}

function operation(project, i) {
  return JSON.stringify({ deviceID: '5B1E2A0C-7F4D-4B51-9C83-0E6A1D2F3B44', id: crypto.randomUUID().toUpperCase(), kind: 'take',
    parentID: '9A2B3C4D-5E6F-4071-8293-A4B5C6D7E8F9', parents: [crypto.randomUUID().toUpperCase()], path: '/notes',
    projectID: project, recordID: crypto.randomUUID().toUpperCase(), value: `Take ${i}: focus soft on the second line, boom in frame`, version: 1 });
}

async function main() {
  cluster.start();
  await cluster.createDatabase('halvo');
  const admin = cluster.connection('halvo');
  await migrate(admin);
  const certs = ensureCertificates(path.join(root, 'certs'));
  const config = checkConfig({ publishableKey: newPublishableKey(), jwtSecret: newSecret(), tlsCert: certs.cert, tlsKey: certs.key,
    database: cluster.connection('halvo', 'halvo_server'), bcryptCost: 4, poolSize: ACCOUNTS + 5 });
  server = await new HalvoServer(config, { log: () => {} }).listen();
  const agent = new https.Agent({ ca: fs.readFileSync(certs.caCert), keepAlive: true, maxSockets: ACCOUNTS * 2 });
  const call = (p, body, token) => post(agent, server.url, config.publishableKey, p, body, token);

  const accounts = [];
  for (let i = 0; i < ACCOUNTS; i += 1) {
    const s = await call('/auth/v1/signup', { email: `bench${i}@example.com`, password: 'bench-password' });
    accounts.push({ token: s.access_token, project: crypto.randomUUID().toUpperCase() });
  }
  const perAccount = Math.ceil(OPS / ACCOUNTS);
  const batches = accounts.map((a) => {
    const texts = Array.from({ length: perAccount }, (_, i) => operation(a.project, i));
    const out = [];
    for (let i = 0; i < texts.length; i += BATCH) out.push(texts.slice(i, i + BATCH));
    return out;
  });
  const total = perAccount * ACCOUNTS;

  let t = process.hrtime.bigint();
  await Promise.all(accounts.map(async (a, n) => {
    for (const b of batches[n]) {
      const r = await call('/rest/v1/rpc/halvo_sync_push', { payloads: b }, a.token);
      if (r.acknowledged.length !== b.length) throw new Error('partial acknowledgement');
    }
  }));
  const pushSeconds = Number(process.hrtime.bigint() - t) / 1e9;

  t = process.hrtime.bigint();
  let pulled = 0;
  for (const a of accounts) {
    let cursor = 0;
    for (;;) {
      const r = await call('/rest/v1/rpc/halvo_sync_pull_review', { after_seq: cursor, page_size: PAGE }, a.token);
      pulled += r.payloads.length;
      cursor = r.cursor;
      if (r.payloads.length < PAGE) break;
    }
  }
  const pullSeconds = Number(process.hrtime.bigint() - t) / 1e9;
  if (pulled !== total) throw new Error(`pulled ${pulled} of ${total}`);

  const db = new pg.Client(admin);
  await db.connect();
  const ids = (await db.query('SELECT id FROM halvo.accounts ORDER BY email')).rows.map((r) => r.id);
  t = process.hrtime.bigint();
  let selected = 0;
  for (const id of ids) {
    let cursor = 0;
    for (;;) {
      const r = await db.query(`SELECT f.seq, o.payload FROM halvo.feed f JOIN halvo.ops o ON o.op_id = f.op_id
        WHERE f.account_id = $1 AND f.seq > $2 ORDER BY f.seq LIMIT $3`, [id, cursor, PAGE]);
      selected += r.rows.length;
      if (r.rows.length) cursor = r.rows.at(-1).seq;
      if (r.rows.length < PAGE) break;
    }
  }
  const bareSeconds = Number(process.hrtime.bigint() - t) / 1e9;
  await db.end();
  if (selected !== total) throw new Error(`selected ${selected} of ${total}`);

  const pushRate = total / pushSeconds;
  const pullRate = total / pullSeconds;
  const bareRate = total / bareSeconds;
  process.stdout.write(`accounts ${ACCOUNTS}, operations ${total}, batch ${BATCH}, page ${PAGE}\n`);
  process.stdout.write(`push_ops_per_s ${pushRate.toFixed(0)} (${pushSeconds.toFixed(2)} s)\n`);
  process.stdout.write(`pull_ops_per_s ${pullRate.toFixed(0)} (${pullSeconds.toFixed(2)} s)\n`);
  process.stdout.write(`bare_select_ops_per_s ${bareRate.toFixed(0)} (${bareSeconds.toFixed(2)} s)\n`);
  process.stdout.write(`pull_ratio ${(bareRate / pullRate).toFixed(2)}\n`);
  agent.destroy();
  await server.close();
}

main().then(() => process.exit(0), async (err) => {
  process.stderr.write(`backend-bench: ${err.message}\n`);
  await server?.close().catch(() => {});
  process.exit(1);
});
