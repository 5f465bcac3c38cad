// Applies backend/sql/*.sql in name order. Every file may run again; each runs in its own
// transaction under an advisory lock, so concurrent runs wait for each other.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import pg from 'pg';

export const SQL_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../sql');

export function migrationFiles(dir = SQL_DIR) {
  return fs.readdirSync(dir).filter((f) => /^\d+_.*\.sql$/.test(f)).sort();
}

export async function migrate(connection, dir = SQL_DIR) {
  const client = new pg.Client(connection);
  await client.connect();
  try {
    for (const file of migrationFiles(dir)) {
      const text = fs.readFileSync(path.join(dir, file), 'utf8');
      await client.query('BEGIN');
      try {
        await client.query('SELECT pg_advisory_xact_lock(7361204)');
        await client.query(text);
        await client.query('COMMIT');
      } catch (err) {
        await client.query('ROLLBACK');
        throw new Error(`${file}: ${err.message}`);
      }
    }
  } finally {
    await client.end();
  }
}
