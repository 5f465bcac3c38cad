// A throw-away backend for the C++ cloud tests and the sync benchmark: a fresh PostgreSQL
// cluster, the migrations, a test CA and the HTTPS development server on a free port.
//
//   node dev-backend.mjs [overrides-json]
//
// Prints one JSON line {"url","key","ca"} once it serves, then reads one JSON command per line
// on stdin and answers each with one JSON line:
//   {"cmd":"faults","faults":{...}|null}      replace the server's test faults
//   {"cmd":"createUser","name":N,"password":P} a username account (answer: id, email)
//   {"cmd":"confirm","email":E}
//   {"cmd":"count","table":"ops"|"feed"|"objects"|"uploads"}
// It stops server and cluster and removes its folder when stdin closes, on SIGTERM/SIGINT/SIGHUP,
// and at the latest after HALVO_DEV_BACKEND_SECONDS (default 600).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = path.resolve(here, '../../../backend/server/src');
const { ensureCertificates } = await import(path.join(src, 'certs.js'));
const { newPublishableKey, newSecret, checkConfig } = await import(path.join(src, 'config.js'));
const { migrate } = await import(path.join(src, 'migrate.js'));
const { Cluster } = await import(path.join(src, 'postgres.js'));
const { HalvoServer } = await import(path.join(src, 'server.js'));
const admin = await import(path.join(src, 'admin.js'));
const pg = (await import(path.join(src, '../node_modules/pg/lib/index.js'))).default;

const overrides = process.argv[2] ? JSON.parse(process.argv[2]) : {};
const lifetime = Number(process.env.HALVO_DEV_BACKEND_SECONDS ?? 600) * 1000;
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvo-cloud-'));
fs.chmodSync(dir, 0o755);
const cluster = new Cluster(path.join(dir, 'pg'));
let server = null;
let stopping = false;

function stopClusterNow() {
  try { cluster.stop({ immediate: true }); } catch { /* best effort */ }
  fs.rmSync(dir, { recursive: true, force: true });
}

async function shutdown(code) {
  if (stopping) return;
  stopping = true;
  if (server) await server.close().catch(() => {});
  stopClusterNow();
  process.exit(code);
}

process.on('exit', () => { if (!stopping) stopClusterNow(); });
for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(sig, () => { shutdown(130); });
setTimeout(() => { process.stderr.write('dev-backend: lifetime over\n'); shutdown(1); }, lifetime).unref();

try {
  cluster.start();
  await cluster.createDatabase('halvo');
  const owner = cluster.connection('halvo');
  await migrate(owner);
  const certs = ensureCertificates(path.join(dir, 'certs'));
  const config = checkConfig({
    publishableKey: newPublishableKey(),
    jwtSecret: newSecret(),
    tlsCert: certs.cert,
    tlsKey: certs.key,
    database: cluster.connection('halvo', 'halvo_server'),
    bcryptCost: 4,
    poolSize: 20,
    ...overrides,
  });
  server = await new HalvoServer(config, { log: () => {} }).listen();
  const ownerPool = new pg.Pool({ ...owner, max: 2 });

  const commands = {
    async faults(c) {
      if (c.faults) server.config.faults = c.faults; else delete server.config.faults;
      return {};
    },
    async createUser(c) { return admin.createUsername(owner, c.name, c.password, 4); },
    async confirm(c) { return { ok: await admin.confirmEmail(owner, c.email) }; },
    async count(c) {
      if (!['ops', 'feed', 'objects', 'uploads'].includes(c.table)) throw new Error('unknown table');
      const r = await ownerPool.query(`SELECT count(*)::int AS n FROM halvo.${c.table}`);
      return { count: r.rows[0].n };
    },
  };

  process.stdout.write(`${JSON.stringify({ url: server.url, key: config.publishableKey, ca: certs.caCert })}\n`);
  const rl = readline.createInterface({ input: process.stdin });
  rl.on('line', async (line) => {
    let answer;
    try {
      const c = JSON.parse(line);
      const fn = commands[c.cmd];
      if (!fn) throw new Error('unknown command');
      answer = { ok: true, ...(await fn(c)) };
    } catch (err) {
      answer = { ok: false, error: String(err?.message ?? err) };
    }
    process.stdout.write(`${JSON.stringify(answer)}\n`);
  });
  rl.on('close', async () => { await ownerPool.end().catch(() => {}); shutdown(0); });
} catch (err) {
  process.stderr.write(`dev-backend: ${err?.message ?? err}\n`);
  await shutdown(1);
}
