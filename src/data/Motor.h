#pragma once

// The database engines a session can speak to.
enum class Motor { SqlServer, Oracle, SQLite, PostgreSQL };
