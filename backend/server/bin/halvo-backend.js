#!/usr/bin/env node
// Administration and the development service of the sync backend.
//
//   halvo-backend dev [--state DIR]            start (creating on first use) the development
//                                               cluster, CA, configuration and server; prints the
//                                               service URL and publishable key
//   halvo-backend serve --config FILE           serve with an existing configuration
//   halvo-backend migrate --config FILE         apply backend/sql to the configured database
//   halvo-backend create-user NAME --config FILE   username account; password read from stdin
//   halvo-backend allow-username NAME --config FILE
//                                               hosted project: let its auth service create
//                                               this username account once
//   halvo-backend confirm EMAIL --config FILE   confirm an e-mail address
//   halvo-backend reset --config FILE           delete every account, operation and object
//
// The configuration's "admin" member is the database owner's connection; "database" is the
// server's own (role halvo_server). With HALVO_ADMIN_DATABASE_URL set, every command but serve
// works on that database instead (a hosted project: migrate, allow-username, reset).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { allowUsername, confirmEmail, createUsername, resetData } from '../src/admin.js';
import { ensureCertificates } from '../src/certs.js';
import { loadConfig, newPublishableKey, newSecret } from '../src/config.js';
import { migrate } from '../src/migrate.js';
import { Cluster } from '../src/postgres.js';
import { HalvoServer } from '../src/server.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const DEFAULT_STATE = path.resolve(here, '../../.local');

function option(args, name) {
  const i = args.indexOf(name);
  if (i < 0) return undefined;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
}

async function readPassword() {
  if (process.stdin.isTTY) process.stderr.write('password: ');
  const chunks = [];
  for await (const c of process.stdin) chunks.push(c);
  return Buffer.concat(chunks).toString('utf8').replace(/\r?\n$/, '');
}

function devState(state) {
  // The cluster's folder lies inside: the postgres user must be able to reach it.
  fs.mkdirSync(state, { recursive: true, mode: 0o755 });
  fs.chmodSync(state, 0o755);
  const cluster = new Cluster(path.join(state, 'pg'));
  const configFile = path.join(state, 'config.json');
  // Checked on every start: an expiring server certificate is issued again.
  const certs = ensureCertificates(path.join(state, 'certs'));
  if (!fs.existsSync(configFile)) {
    const config = {
      port: 54443,
      publishableKey: newPublishableKey(),
      jwtSecret: newSecret(),
      tlsCert: certs.cert,
      tlsKey: certs.key,
      caCert: certs.caCert,
      database: cluster.connection('halvo', 'halvo_server'),
      admin: cluster.connection('halvo'),
    };
    fs.writeFileSync(configFile, `${JSON.stringify(config, null, 2)}\n`, { mode: 0o600 });
  }
  return { cluster, configFile };
}

async function serve(config, onStop = () => {}) {
  const server = await new HalvoServer(config).listen();
  process.stdout.write(`service URL:      ${server.url}\npublishable key:  ${config.publishableKey}\n`);
  if (config.caCert) process.stdout.write(`CA certificate:   ${config.caCert}\n`);
  process.stdout.write(`CloudConfig.json: ${JSON.stringify({ protocolVersion: 1, publishableKey: config.publishableKey, serviceURL: server.url })}\n`);
  const stop = async () => {
    await server.close().catch(() => {});
    onStop();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

async function main() {
  const args = process.argv.slice(2);
  const command = args.shift();
  if (command === 'dev') {
    const state = path.resolve(option(args, '--state') ?? DEFAULT_STATE);
    const { cluster, configFile } = devState(state);
    cluster.start();
    await cluster.createDatabase('halvo');
    const config = loadConfig(configFile);
    await migrate(config.admin);
    return serve(config, () => cluster.stop());
  }
  // Administration of a hosted project's database needs only its owner connection, given as a
  // connection string in the environment (never on the command line).
  const hostedAdmin = process.env.HALVO_ADMIN_DATABASE_URL;
  const config = hostedAdmin && command !== 'serve'
    ? { admin: { connectionString: hostedAdmin }, bcryptCost: 10 }
    : loadConfig(option(args, '--config') ?? process.env.HALVO_BACKEND_CONFIG ?? path.join(DEFAULT_STATE, 'config.json'));
  const admin = config.admin;
  switch (command) {
    case 'serve':
      return serve(config);
    case 'migrate':
      await migrate(admin);
      return undefined;
    case 'create-user': {
      const made = await createUsername(admin, args[0] ?? '', await readPassword(), config.bcryptCost);
      process.stdout.write(`${made.email} ${made.id}\n`);
      return undefined;
    }
    case 'allow-username':
      process.stdout.write(`${await allowUsername(admin, args[0] ?? '')}\n`);
      return undefined;
    case 'confirm':
      if (!(await confirmEmail(admin, args[0] ?? ''))) throw new Error('no such account');
      return undefined;
    case 'reset':
      await resetData(admin);
      return undefined;
    default:
      throw new Error('usage: halvo-backend dev|serve|migrate|create-user NAME|allow-username NAME|confirm EMAIL|reset [--config FILE]');
  }
}

main().catch((err) => {
  process.stderr.write(`halvo-backend: ${err.message}\n`);
  process.exit(1);
});
