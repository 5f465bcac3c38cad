// A PostgreSQL cluster of our own in a folder: created on first use, reached only through a Unix
// socket inside that folder. Started as the "postgres" user when we run as root.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import pg from 'pg';

const PG_PORT = 5432;

export function pgBin(name) {
  for (const dir of ['/usr/lib/postgresql/15/bin', '/usr/lib/postgresql/16/bin', '/usr/lib/postgresql/17/bin']) {
    const p = path.join(dir, name);
    if (fs.existsSync(p)) return p;
  }
  return name;
}

function asRoot() {
  return typeof process.getuid === 'function' && process.getuid() === 0;
}

function postgresIds() {
  const uid = Number(execFileSync('id', ['-u', 'postgres']).toString().trim());
  const gid = Number(execFileSync('id', ['-g', 'postgres']).toString().trim());
  return { uid, gid };
}

function run(cmd, args, options = {}) {
  const [file, argv] = asRoot() ? ['runuser', ['-u', 'postgres', '--', cmd, ...args]] : [cmd, args];
  const r = spawnSync(file, argv, { cwd: '/', encoding: 'utf8', timeout: 60000, ...options });
  if (r.status !== 0) {
    const detail = (r.stderr || r.stdout || '').trim().split('\n').slice(-5).join('\n');
    throw new Error(`${path.basename(cmd)} failed (${r.status ?? r.signal}): ${detail}`);
  }
  return r.stdout;
}

function makeDir(dir, mode) {
  fs.mkdirSync(dir, { recursive: true, mode });
  fs.chmodSync(dir, mode);
  if (asRoot()) {
    const { uid, gid } = postgresIds();
    fs.chownSync(dir, uid, gid);
  }
}

export class Cluster {
  // durable: false for throwaway clusters (tests, benchmarks), which then skip fsync; a kept
  // cluster must not, or a crash of the machine can corrupt it.
  constructor(root, { durable = true } = {}) {
    this.durable = durable;
    this.root = path.resolve(root);
    this.dataDir = path.join(this.root, 'data');
    this.socketDir = path.join(this.root, 'sock');
    this.logFile = path.join(this.root, 'log', 'server.log');
    this.port = PG_PORT;
  }

  get initialized() {
    return fs.existsSync(path.join(this.dataDir, 'PG_VERSION'));
  }

  get running() {
    return fs.existsSync(path.join(this.dataDir, 'postmaster.pid'))
      && spawnSync(pgBin('pg_isready'), ['-q', '-h', this.socketDir, '-p', String(this.port)]).status === 0;
  }

  init() {
    fs.mkdirSync(this.root, { recursive: true, mode: 0o755 });
    if (asRoot()) fs.chmodSync(this.root, 0o755);
    makeDir(this.dataDir, 0o700);
    makeDir(this.socketDir, 0o700);
    makeDir(path.dirname(this.logFile), 0o700);
    if (!this.initialized) {
      run(pgBin('initdb'), ['-D', this.dataDir, '-U', 'postgres', '-A', 'trust', '-E', 'UTF8',
        '--locale=C.UTF-8', '--no-sync']);
    }
    return this;
  }

  start() {
    if (!this.initialized) this.init();
    if (this.running) return this;
    const opts = [`-k ${this.socketDir}`, `-p ${this.port}`, "-c listen_addresses=''",
      ...(this.durable ? [] : ['-c fsync=off']), '-c max_connections=100', '-c unix_socket_permissions=0700'].join(' ');
    run(pgBin('pg_ctl'), ['-D', this.dataDir, '-l', this.logFile, '-w', '-t', '60', '-o', opts, 'start']);
    return this;
  }

  stop({ immediate = false } = {}) {
    if (!fs.existsSync(path.join(this.dataDir, 'postmaster.pid'))) return;
    run(pgBin('pg_ctl'), ['-D', this.dataDir, '-m', immediate ? 'immediate' : 'fast', '-w', '-t', '60', 'stop']);
  }

  connection(database, user = 'postgres') {
    return { host: this.socketDir, port: this.port, database, user };
  }

  async createDatabase(name) {
    const client = new pg.Client(this.connection('postgres'));
    await client.connect();
    try {
      const r = await client.query('SELECT 1 FROM pg_database WHERE datname = $1', [name]);
      if (r.rowCount === 0) await client.query(`CREATE DATABASE ${client.escapeIdentifier(name)}`);
    } finally {
      await client.end();
    }
  }
}
