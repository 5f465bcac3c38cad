// Database access. The server's login role holds no privilege itself: every transaction first
// switches to halvo_service (token bookkeeping) or halvo_authenticated (an account's request).
import pg from 'pg';
import { HttpError } from './http.js';

const RAW_JSON = new Set([114, 3802]);
const rawJsonTypes = {
  getTypeParser(oid, format) {
    return RAW_JSON.has(oid) ? (v) => v : pg.types.getTypeParser(oid, format);
  },
};

const RETRYABLE = new Set(['40001', '40P01']);

// Serialisation failures, deadlocks, and a unique key taken by a concurrent transaction (the same
// operation pushed on two connections at once): the next attempt sees the committed rows.
const retryable = (err) => RETRYABLE.has(err?.code) || (err?.code === '23505' && err.hint !== 'halvo');

// SQLSTATE → HTTP status for messages our own functions raise (HINT 'halvo').
const STATUS = { '42501': 403, P0001: 400, '22023': 400, '23505': 409, P0002: 404 };

export function dbError(err) {
  if (err instanceof HttpError) return err;
  if (err && err.hint === 'halvo' && STATUS[err.code]) {
    return new HttpError(STATUS[err.code], err.message, err.code);
  }
  // Malformed values the database itself refused: the one documented refusal of malformed
  // arguments.
  if (err && ['22P02', '22003', '22007', '22021', '22P05', '54000'].includes(err.code)) {
    return new HttpError(400, 'The request arguments are invalid.', '22023');
  }
  return new HttpError(500, 'The server could not complete the request.', 'internal_error');
}

export class Database {
  constructor(connection, poolSize = 20) {
    this.pool = new pg.Pool({ ...connection, max: poolSize, types: rawJsonTypes });
    this.pool.on('error', () => {});
  }

  async close() {
    await this.pool.end();
  }

  async transaction(role, uid, fn) {
    for (let attempt = 0; ; attempt += 1) {
      const client = await this.pool.connect();
      let broken = false;
      try {
        await client.query('BEGIN');
        await client.query("SELECT set_config('role', $1, true), set_config('halvo.uid', $2, true)",
          [role, uid ?? '']);
        const result = await fn(client);
        await client.query('COMMIT');
        return result;
      } catch (err) {
        try {
          await client.query('ROLLBACK');
        } catch {
          broken = true;
        }
        if (retryable(err) && attempt < 4) continue;
        throw dbError(err);
      } finally {
        client.release(broken);
      }
    }
  }

  service(fn) {
    return this.transaction('halvo_service', null, fn);
  }

  account(uid, fn) {
    return this.transaction('halvo_authenticated', uid, fn);
  }
}
