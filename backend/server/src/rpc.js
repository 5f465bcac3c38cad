// rest/v1/rpc/<name>: exactly the nine procedures. The JSON body's keys are the arguments; an
// unknown or missing key is refused before the database is asked.
import { HttpError } from './http.js';

const UUID = /^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$/;

const TYPES = {
  bigint: { sql: 'bigint', ok: (v) => Number.isSafeInteger(v), map: (v) => String(v) },
  integer: { sql: 'integer', ok: (v) => Number.isSafeInteger(v) && Math.abs(v) <= 2147483647, map: (v) => v },
  text: { sql: 'text', ok: (v) => typeof v === 'string', map: (v) => v },
  uuid: { sql: 'uuid', ok: (v) => typeof v === 'string' && UUID.test(v), map: (v) => v },
  'text[]': { sql: 'text[]', ok: (v) => Array.isArray(v) && v.every((x) => typeof x === 'string'), map: (v) => v },
  jsonb: { sql: 'jsonb', ok: () => true, map: (v) => JSON.stringify(v) },
};

// Arguments in the order of the SQL signature.
export const PROCEDURES = {
  halvo_sync_pull_review: { args: [['after_seq', 'bigint'], ['page_size', 'integer']] },
  halvo_sync_push: { args: [['payloads', 'text[]']] },
  halvo_shared_review_accept: { args: [['reviews', 'jsonb']], empty: true },
  halvo_shared_list: { args: [] },
  halvo_shared_overview: { args: [] },
  halvo_shared_publish: { args: [['target_project', 'uuid']], empty: true },
  halvo_shared_set_member: { args: [['identity', 'text'], ['member_role', 'text'], ['target_shared', 'uuid']], empty: true },
  halvo_shared_remove_member: { args: [['target_member', 'uuid'], ['target_shared', 'uuid']], empty: true },
  halvo_sync_image_path: { args: [['image_key', 'text']] },
};

// Whether a JSON value holds U+0000 in a string or a key: PostgreSQL text cannot hold it.
function holdsNul(v) {
  if (typeof v === 'string') return v.includes('\u0000');
  if (Array.isArray(v)) return v.some(holdsNul);
  if (v !== null && typeof v === 'object') return Object.entries(v).some(([k, x]) => k.includes('\u0000') || holdsNul(x));
  return false;
}

export function prepareCall(name, body) {
  const proc = Object.hasOwn(PROCEDURES, name) ? PROCEDURES[name] : null;
  if (!proc) throw new HttpError(404, 'No such procedure.', 'PGRST202');
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw new HttpError(400, 'The arguments must be a JSON object.', 'PGRST102');
  }
  const names = proc.args.map(([n]) => n);
  const keys = Object.keys(body);
  if (keys.length !== names.length || !keys.every((k) => names.includes(k))) {
    throw new HttpError(400, `The procedure takes exactly: ${names.join(', ') || 'no arguments'}.`, 'PGRST202');
  }
  const values = [];
  const casts = [];
  proc.args.forEach(([n, type], i) => {
    const t = TYPES[type];
    if (!t.ok(body[n])) throw new HttpError(400, `The argument ${n} has the wrong type.`, '22023');
    if (holdsNul(body[n])) throw new HttpError(400, `The argument ${n} holds a NUL character.`, '22023');
    values.push(t.map(body[n]));
    casts.push(`$${i + 1}::${t.sql}`);
  });
  return { sql: `SELECT public.${name}(${casts.join(', ')}) AS r`, values, empty: Boolean(proc.empty) };
}
