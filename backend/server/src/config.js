// Server configuration: a JSON file (HALVO_BACKEND_CONFIG or --config) overlaid by environment
// variables. The publishable key and the token secret are never built in: they come from the
// file or the environment (the development set-up generates both).
import crypto from 'node:crypto';
import fs from 'node:fs';

export const PUBLISHABLE_PREFIX = 'sb_publishable_';

const DEFAULTS = {
  host: '127.0.0.1',
  port: 0,
  accessTtlSeconds: 3600,
  refreshTtlSeconds: 30 * 24 * 3600,
  uploadTtlSeconds: 24 * 3600,
  autoConfirm: true,
  locationMode: 'absolute',
  bcryptCost: 10,
  poolSize: 20,
  // Request body bytes held in memory at once over all requests (503 beyond).
  bodyBudgetBytes: 256 * 1024 * 1024,
  // A connection that completes no TLS handshake or sends no request in this time is closed.
  idleTimeoutMs: 30000,
  maxConnections: 256,
  database: null,
};

const ENV = {
  HALVO_PUBLISHABLE_KEY: ['publishableKey', String],
  HALVO_JWT_SECRET: ['jwtSecret', String],
  HALVO_PORT: ['port', Number],
  HALVO_ACCESS_TTL: ['accessTtlSeconds', Number],
  HALVO_AUTO_CONFIRM: ['autoConfirm', (v) => v === '1' || v === 'true'],
  HALVO_TLS_CERT: ['tlsCert', String],
  HALVO_TLS_KEY: ['tlsKey', String],
};

export function newPublishableKey() {
  return PUBLISHABLE_PREFIX + crypto.randomBytes(24).toString('base64url');
}

export function newSecret() {
  return crypto.randomBytes(32).toString('base64url');
}

export function loadConfig(file = process.env.HALVO_BACKEND_CONFIG, overrides = {}) {
  const fromFile = file ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  const config = { ...DEFAULTS, ...fromFile };
  for (const [name, [key, parse]] of Object.entries(ENV)) {
    if (process.env[name] !== undefined) config[key] = parse(process.env[name]);
  }
  Object.assign(config, overrides);
  return checkConfig(config);
}

export function checkConfig(config) {
  const c = { ...DEFAULTS, ...config };
  if (typeof c.publishableKey !== 'string' || !c.publishableKey.startsWith(PUBLISHABLE_PREFIX)
      || c.publishableKey.length < PUBLISHABLE_PREFIX.length + 16) {
    throw new Error('configuration: publishableKey must be a generated publishable key');
  }
  if (typeof c.jwtSecret !== 'string' || c.jwtSecret.length < 32) {
    throw new Error('configuration: jwtSecret must be at least 32 characters');
  }
  if (c.host !== '127.0.0.1') throw new Error('configuration: the server listens on 127.0.0.1 only');
  if (!c.tlsCert || !c.tlsKey) throw new Error('configuration: tlsCert and tlsKey are required');
  if (!['absolute', 'relative'].includes(c.locationMode)) throw new Error('configuration: locationMode');
  if (!c.database) throw new Error('configuration: database connection is required');
  if (!Number.isSafeInteger(c.maxConnections) || c.maxConnections < 1) {
    throw new Error('configuration: maxConnections must be a positive integer');
  }
  if (!Number.isSafeInteger(c.idleTimeoutMs) || c.idleTimeoutMs < 100) {
    throw new Error('configuration: idleTimeoutMs must be an integer of at least 100');
  }
  if (!Number.isSafeInteger(c.bodyBudgetBytes) || c.bodyBudgetBytes < 1024 * 1024) {
    throw new Error('configuration: bodyBudgetBytes must be an integer of at least 1 MiB');
  }
  if (c.faults !== undefined && (c.faults === null || typeof c.faults !== 'object')) {
    throw new Error('configuration: faults must be an object');
  }
  return c;
}
