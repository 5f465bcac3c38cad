// Runs the backend tests: makes a test CA (trusted by the clients through NODE_EXTRA_CA_CERTS,
// which node reads only at start-up), runs `node --test`, and on every exit stops any database
// cluster left under its scratch folder and removes the folder.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ensureCertificates } from '../src/certs.js';
import { pgBin } from '../src/postgres.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const TIMEOUT_MS = Number(process.env.HALVO_TEST_TIMEOUT_MS ?? 480000);
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'halvo-bt-'));
fs.chmodSync(root, 0o755);
let child = null;
let cleaned = false;

function cleanup() {
  if (cleaned) return;
  cleaned = true;
  if (child && child.exitCode === null) {
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
  }
  for (const entry of fs.existsSync(root) ? fs.readdirSync(root) : []) {
    const data = path.join(root, entry, 'data');
    if (fs.existsSync(path.join(data, 'postmaster.pid'))) {
      const asRoot = process.getuid?.() === 0;
      const ctl = pgBin('pg_ctl');
      const args = ['-D', data, '-m', 'immediate', '-w', 'stop'];
      spawnSync(asRoot ? 'runuser' : ctl, asRoot ? ['-u', 'postgres', '--', ctl, ...args] : args, { cwd: '/', stdio: 'ignore' });
    }
  }
  fs.rmSync(root, { recursive: true, force: true });
}

process.on('exit', cleanup);
for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(sig, () => { cleanup(); process.exit(130); });
}

const certs = ensureCertificates(path.join(root, 'certs'));
const files = process.argv.slice(2).length
  ? process.argv.slice(2)
  : fs.readdirSync(here).filter((f) => f.endsWith('.test.js')).sort().map((f) => path.join(here, f));

child = spawn(process.execPath, ['--test', '--test-timeout=180000', ...files], {
  stdio: 'inherit',
  detached: true,
  env: { ...process.env, NODE_EXTRA_CA_CERTS: certs.caCert, HALVO_TEST_ROOT: root, HALVO_TEST_CERTS: path.dirname(certs.caCert) },
});
const timer = setTimeout(() => {
  process.stderr.write(`backend tests: stopped after ${TIMEOUT_MS} ms\n`);
  try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
}, TIMEOUT_MS);
child.on('exit', (code, signal) => {
  clearTimeout(timer);
  cleanup();
  process.exit(code ?? (signal ? 1 : 0));
});
