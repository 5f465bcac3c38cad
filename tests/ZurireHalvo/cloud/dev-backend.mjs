// A throw-away backend for the C++ cloud tests and the sync benchmark: the backend tests' own
// harness (a fresh PostgreSQL cluster, the migrations, a test CA and the HTTPS development server
// on a free port), driven over stdin and stdout.
//
//   node dev-backend.mjs [overrides-json]
//
// Prints one JSON line {"url","key","ca"} once it serves, then reads one JSON command per line
// on stdin and answers each with one JSON line:
//   {"cmd":"faults","faults":{...}|null}      replace the server's test faults
//   {"cmd":"createUser","name":N,"password":P} a username account (answer: id, email)
//   {"cmd":"confirm","email":E}
//   {"cmd":"count","table":"ops"|"feed"|"objects"|"uploads"}
//   {"cmd":"liveTokens","account":ID}         access and refresh tokens of the account still usable
// It stops server and cluster and removes its folder when stdin closes, on SIGTERM/SIGINT/SIGHUP,
// and at the latest after HALVO_DEV_BACKEND_SECONDS (default 600).
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const server = path.resolve(here, '../../../backend/server');
const { startBackend } = await import(path.join(server, 'test/support/harness.js'));
const admin = await import(path.join(server, 'src/admin.js'));

const overrides = process.argv[2] ? JSON.parse(process.argv[2]) : {};
const lifetime = Number(process.env.HALVO_DEV_BACKEND_SECONDS ?? 600) * 1000;
let backend = null;
let stopping = false;

async function shutdown(code) {
  if (stopping) return;
  stopping = true;
  if (backend) await backend.stop().catch(() => {});
  process.exit(code);
}

for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(sig, () => { shutdown(130); });
setTimeout(() => { process.stderr.write('dev-backend: lifetime over\n'); shutdown(1); }, lifetime).unref();

try {
  // The clients are the tests, which trust the CA themselves; this process sends no request.
  backend = await startBackend({ poolSize: 20, ...overrides }, { requireTestCa: false });
  const owner = backend.cluster.connection('halvo');

  const commands = {
    async faults(c) {
      if (c.faults) backend.server.config.faults = c.faults; else delete backend.server.config.faults;
      return {};
    },
    async createUser(c) { return admin.createUsername(owner, c.name, c.password, 4); },
    async confirm(c) { return { ok: await admin.confirmEmail(owner, c.email) }; },
    async count(c) {
      if (!['ops', 'feed', 'objects', 'uploads'].includes(c.table)) throw new Error('unknown table');
      const r = await backend.admin.query(`SELECT count(*)::int AS n FROM halvo.${c.table}`);
      return { count: r.rows[0].n };
    },
    async liveTokens(c) {
      const r = await backend.admin.query(
        `SELECT (SELECT count(*) FROM halvo.access_tokens WHERE account_id = $1 AND revoked_at IS NULL AND expires_at > now())
              + (SELECT count(*) FROM halvo.refresh_tokens WHERE account_id = $1 AND revoked_at IS NULL AND expires_at > now())
           AS n`, [c.account]);
      return { count: Number(r.rows[0].n) };
    },
  };

  process.stdout.write(`${JSON.stringify({ url: backend.url, key: backend.key, ca: backend.ca })}\n`);
  const rl = readline.createInterface({ input: process.stdin });
  // One command at a time, answered in order; closing stdin stops after the last answer.
  let queue = Promise.resolve();
  rl.on('line', (line) => { queue = queue.then(() => answerLine(line)); });
  rl.on('close', async () => {
    await queue;
    shutdown(0);
  });

  async function answerLine(line) {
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
  }
} catch (err) {
  process.stderr.write(`dev-backend: ${err?.message ?? err}\n`);
  await shutdown(1);
}
