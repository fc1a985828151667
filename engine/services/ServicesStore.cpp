/*
 * Keeps player accounts, sign-in tokens, scores, achievements, saved games and events in SQLite
 * through one connection held in Impl. open() has to succeed first; without a connection the calls
 * return their failure or empty value. Writes run inside a Transaction that takes the write lock
 * at once, and an early return rolls them back through its destructor. Statement wraps one
 * prepared query, and it carries a failed prepare forward as an ordinary step error, so callers
 * check results only where they step or run. Player ids come from signIn, playerForToken or
 * localPlayer and key the other tables.
 */
#include "engine/services/ServicesStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::services {
namespace {

// Runs at every open, so each statement has to tolerate objects that exist already. IF NOT EXISTS
// leaves an existing table as it is, so a column changed here does not reach older files. The
// primary keys on (player, leaderboard), (player, achievement) and (player, name) are what the
// upserts and INSERT OR IGNORE statements below rely on to find an existing row. The index on
// scores serves the per-board counts.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, key_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(
  token_hash TEXT PRIMARY KEY, player INTEGER NOT NULL REFERENCES players(id),
  serial INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  player INTEGER NOT NULL REFERENCES players(id), leaderboard TEXT NOT NULL,
  score INTEGER NOT NULL, PRIMARY KEY(player, leaderboard));
CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, score);
CREATE TABLE IF NOT EXISTS achievements(
  player INTEGER NOT NULL REFERENCES players(id), achievement TEXT NOT NULL,
  percent REAL NOT NULL, earned_at INTEGER NOT NULL, PRIMARY KEY(player, achievement));
CREATE TABLE IF NOT EXISTS saved_games(
  player INTEGER NOT NULL REFERENCES players(id), name TEXT NOT NULL,
  revision INTEGER NOT NULL, played_ms INTEGER NOT NULL, modified INTEGER NOT NULL,
  description TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY(player, name));
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, player INTEGER NOT NULL REFERENCES players(id),
  name TEXT NOT NULL, params TEXT NOT NULL, time INTEGER NOT NULL);
)sql";

// Sign-ins on more devices than this retire the player's oldest token.
constexpr int kTokensPerPlayer = 8;

// What went wrong, in words an operator can act on.
std::string describe(sqlite3* db, int rc) {
    // Extended result codes keep the primary code in the low byte, so masking lets the cases cover
    // the whole family: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the database is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the database is locked by another process";
        default:
            // sqlite3_errmsg describes the most recent failure on this connection, so call
            // describe before anything else runs on it.
            return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
}

// One prepared statement, finalised when it goes out of scope. Parameters count from 1 and columns
// from 0. The column readers are valid only after step() has returned SQLITE_ROW, and they read
// the row it stopped on.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            log::error("services store: " + describe(db, sqlite3_extended_errcode(db)));
            // With a null statement the bind calls do nothing useful but do no harm, step()
            // reports SQLITE_ERROR and run() returns false without logging a second time.
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returns *this so that binds chain on a temporary. A plain int converts equally well to this
    // overload and the double one, which makes the call ambiguous, so callers cast to
    // std::int64_t.
    Statement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the argument may die
        // before the statement is stepped. The explicit length keeps embedded NUL characters.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const Bytes& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // For statements that yield no rows: a SQLITE_ROW result counts as failure here. Success means
    // that the statement completed, not that it changed something; an ignored insert or an UPDATE
    // matching no row also returns true.
    bool run() {
        const int rc = step();
        if (rc == SQLITE_DONE) return true;
        if (stmt_)
            log::error("services store: " + describe(db_, rc) + "; the change is not stored");
        return false;
    }
    // Needed where NULL and zero differ, because integer() reads a NULL column as 0.
    bool isNull(int c) { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
    std::int64_t integer(int c) { return sqlite3_column_int64(stmt_, c); }
    double real(int c) { return sqlite3_column_double(stmt_, c); }
    std::string text(int c) {
        const auto* p = sqlite3_column_text(stmt_, c);
        // The pointer is fetched before the length, since sqlite3_column_text may convert the
        // value and the byte count has to describe the converted text. A NULL column gives an
        // empty string.
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)))
                 : std::string();
    }
    Bytes blob(int c) {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, c));
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come
        // back as empty Bytes.
        return p ? Bytes(p, p + sqlite3_column_bytes(stmt_, c)) : Bytes();
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs one or more statements separated by semicolons and stops at the first that fails. The log
// line is built from the connection's error state, so the message SQLite allocated is only freed.
bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    log::error("services store: " + describe(db, sqlite3_extended_errcode(db)));
    sqlite3_free(message);
    return false;
}

// All of a change or none of it: rolled back unless commit() succeeds.
class Transaction {
  public:
    // IMMEDIATE takes the write lock now instead of at the first write. What a method reads inside
    // the transaction therefore cannot be changed by another connection before it writes. Waiting
    // for the lock is bounded by the busy timeout set in open().
    explicit Transaction(sqlite3* db) : db_(db) { begun_ = exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // A failed write (a full disk) may have ended the transaction already.
        if (begun_ && !done_ && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return begun_; }
    bool commit() {
        // A failed COMMIT, for instance on a busy database, can leave the transaction open. done_
        // then stays false and the destructor rolls it back.
        done_ = begun_ && exec(db_, "COMMIT");
        return done_;
    }

  private:
    sqlite3* db_;
    bool begun_ = false;
    bool done_ = false;
};

// Expects a current row whose first four columns are revision, played_ms, modified and
// description, in that order. Both saved-game SELECTs have to keep to it; further columns may
// follow.
SavedGameMetadata metadataFrom(Statement& s, const std::string& name) {
    SavedGameMetadata m;
    m.name = name;
    m.isOpen = true;
    m.revision = s.integer(0);
    m.playedTimeMs = s.integer(1);
    m.modified = s.integer(2);
    m.description = s.text(3);
    return m;
}

}  // namespace

struct ServicesStore::Impl {
    sqlite3* db = nullptr;
    bool exec(const char* sql) { return services::exec(db, sql); }
};

ServicesStore::ServicesStore() : impl_(std::make_unique<Impl>()) {}

ServicesStore::~ServicesStore() {
    // sqlite3_close refuses while prepared statements are outstanding. The methods keep theirs as
    // locals, so none is left by now.
    if (impl_->db) sqlite3_close(impl_->db);
}

bool ServicesStore::open(const std::string& path, std::string* error) {
    // A store that is already open gives up its old database first, and it stays closed if the new
    // path cannot be opened.
    if (impl_->db) sqlite3_close(impl_->db);
    impl_->db = nullptr;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Set before the setup below because impl_->exec works on this member; the failure path
        // clears it again.
        impl_->db = db;
        // Waits up to 2000 ms for another connection's lock before a call fails as busy.
        sqlite3_busy_timeout(db, 2000);
        // SQLite leaves foreign keys unenforced by default and the setting belongs to the
        // connection, so it is made at each open. It makes inserts for an unknown player id fail.
        // FULL syncs to disk at commit, trading speed for durability.
        if (impl_->exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;") && impl_->exec(kSchema))
            return true;
    }
    // The message is copied out before the close, which ends the handle that owns it. SQLite
    // usually hands back a handle even when opening fails, and that handle must be closed too;
    // closing null does nothing.
    if (error) *error = db ? sqlite3_errmsg(db) : "cannot open the database";
    sqlite3_close(db);
    impl_->db = nullptr;
    return false;
}

bool ServicesStore::isOpen() const {
    return impl_->db != nullptr;
}

std::optional<std::int64_t> ServicesStore::localPlayer(const std::string& name) {
    if (!impl_->db) return std::nullopt;
    Transaction t(impl_->db);
    // A name that exists is left alone by OR IGNORE, so the SELECT below finds the row whether it
    // is new or old, and repeated calls give the same id.
    Statement(impl_->db, "INSERT OR IGNORE INTO players(name, key_hash) VALUES(?1, '')")
        .bind(1, name)
        .run();
    Statement find(impl_->db, "SELECT id FROM players WHERE name = ?1");
    find.bind(1, name);
    if (find.step() != SQLITE_ROW) return std::nullopt;
    const std::int64_t id = find.integer(0);
    if (!t.commit()) return std::nullopt;
    return id;
}

// Claiming the name, checking the key and storing the token form one transaction: if the token
// cannot be stored, a name claimed by this call is released again. *player is written only on Ok.
ServicesStore::SignIn ServicesStore::signIn(const std::string& name, const std::string& keyHash,
                                            const std::string& tokenHash, std::int64_t* player) {
    if (!impl_->db || keyHash.empty() || tokenHash.empty()) return SignIn::Failed;
    Transaction t(impl_->db);
    if (!t.ok()) return SignIn::Failed;
    // For a known name this inserts nothing and keeps the stored key_hash, which is then compared
    // with the caller's. For a new name the comparison meets the hash just written and passes.
    Statement(impl_->db, "INSERT OR IGNORE INTO players(name, key_hash) VALUES(?1, ?2)")
        .bind(1, name)
        .bind(2, keyHash)
        .run();
    Statement find(impl_->db, "SELECT id, key_hash FROM players WHERE name = ?1");
    find.bind(1, name);
    if (find.step() != SQLITE_ROW) return SignIn::Failed;
    const std::int64_t id = find.integer(0);
    if (find.text(1) != keyHash) return SignIn::WrongKey;
    // Serials run across all players and order tokens by age. Reading the maximum and inserting
    // one above it is free of races because the transaction already holds the write lock.
    Statement serial(impl_->db, "SELECT COALESCE(MAX(serial), 0) + 1 FROM tokens");
    const std::int64_t next = serial.step() == SQLITE_ROW ? serial.integer(0) : 1;
    // token_hash is the primary key, so a hash already stored makes this fail and the sign-in with
    // it.
    if (!Statement(impl_->db, "INSERT INTO tokens(token_hash, player, serial) VALUES(?1, ?2, ?3)")
             .bind(1, tokenHash)
             .bind(2, id)
             .bind(3, next)
             .run())
        return SignIn::Failed;
    // Keeps the player's newest serials, the one just inserted included. With the limit of 8, a
    // player holding serials 1 to 8 who gets 9 keeps 2 to 9; token 1 is deleted and playerForToken
    // no longer finds it.
    Statement(impl_->db,
              "DELETE FROM tokens WHERE player = ?1 AND serial NOT IN "
              "(SELECT serial FROM tokens WHERE player = ?1 ORDER BY serial DESC LIMIT ?2)")
        .bind(1, id)
        .bind(2, static_cast<std::int64_t>(kTokensPerPlayer))
        .run();
    if (!t.commit()) return SignIn::Failed;
    if (player) *player = id;
    return SignIn::Ok;
}

bool ServicesStore::hasPlayer(const std::string& name) {
    if (!impl_->db) return false;
    Statement s(impl_->db, "SELECT 1 FROM players WHERE name = ?1");
    s.bind(1, name);
    return s.step() == SQLITE_ROW;
}

std::optional<std::int64_t> ServicesStore::playerForToken(const std::string& tokenHash) {
    if (!impl_->db || tokenHash.empty()) return std::nullopt;
    Statement s(impl_->db, "SELECT player FROM tokens WHERE token_hash = ?1");
    s.bind(1, tokenHash);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.integer(0);
}

// The && chain stops at the first failure, so commit runs only after a successful write and
// otherwise the destructor rolls back. In the upsert a bare score means the stored one: with 500
// stored, reporting 300 leaves 500 and still returns true.
bool ServicesStore::reportScore(std::int64_t player, const std::string& leaderboard,
                                std::int64_t score) {
    if (!impl_->db) return false;
    Transaction t(impl_->db);
    return t.ok() &&
           Statement(impl_->db,
                     "INSERT INTO scores(player, leaderboard, score) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(player, leaderboard) DO UPDATE SET score = MAX(score, ?3)")
               .bind(1, player)
               .bind(2, leaderboard)
               .bind(3, score)
               .run() &&
           t.commit();
}

// Gives one entry per requested board, in the order asked, also for boards without scores.
std::vector<LeaderboardEntry> ServicesStore::scores(std::int64_t player,
                                                    const std::vector<std::string>& leaderboards) {
    std::vector<LeaderboardEntry> out;
    if (!impl_->db) return out;
    for (const std::string& board : leaderboards) {
        LeaderboardEntry e;
        e.leaderboard = board;
        // Two scalar subqueries yield exactly one row even for an empty board: the score is NULL
        // when the player has none, while the count is 0 or more.
        Statement s(impl_->db,
                    "SELECT (SELECT score FROM scores WHERE player = ?1 AND leaderboard = ?2), "
                    "(SELECT COUNT(*) FROM scores WHERE leaderboard = ?2)");
        s.bind(1, player).bind(2, board);
        if (s.step() == SQLITE_ROW) {
            e.entries = static_cast<int>(s.integer(1));
            // Without the NULL check a player who has no score would be given 0, a score that can
            // really be stored.
            if (!s.isNull(0)) e.score = s.integer(0);
        }
        if (e.score >= 0) {
            // Rank is one more than the number of strictly better scores, so ties share a rank:
            // for 900, 700, 700 and 500 the ranks are 1, 2, 2 and 4.
            Statement r(impl_->db,
                        "SELECT COUNT(*) + 1 FROM scores WHERE leaderboard = ?1 AND score > ?2");
            r.bind(1, board).bind(2, e.score);
            if (r.step() == SQLITE_ROW) e.rank = static_cast<int>(r.integer(0));
        }
        out.push_back(e);
    }
    return out;
}

bool ServicesStore::reportProgress(std::int64_t player, const std::string& achievement,
                                   double percent, std::int64_t now) {
    if (!impl_->db) return false;
    // A report of 120 is stored as 100 and one of -5 as 0, which keeps the >= 100 test in the SQL
    // equal to "complete".
    const double p = std::clamp(percent, 0.0, 100.0);
    // An earned_at of 0 marks an achievement not yet earned, and only then is the time set.
    // Reaching 100 at time 5000 stores 5000; another 100 at 9000 keeps 5000, and a later report of
    // 40 changes neither percent nor time.
    Transaction t(impl_->db);
    return t.ok() &&
           Statement(impl_->db,
                     "INSERT INTO achievements(player, achievement, percent, earned_at) "
                     "VALUES(?1, ?2, ?3, CASE WHEN ?3 >= 100 THEN ?4 ELSE 0 END) "
                     "ON CONFLICT(player, achievement) DO UPDATE SET "
                     "percent = MAX(percent, ?3), "
                     "earned_at = CASE WHEN earned_at = 0 AND ?3 >= 100 THEN ?4 ELSE earned_at END")
               .bind(1, player)
               .bind(2, achievement)
               .bind(3, p)
               .bind(4, now)
               .run() &&
           t.commit();
}

std::vector<AchievementEntry> ServicesStore::achievements(std::int64_t player) {
    std::vector<AchievementEntry> out;
    if (!impl_->db) return out;
    Statement s(impl_->db,
                "SELECT achievement, percent, earned_at FROM achievements WHERE player = ?1 "
                "ORDER BY achievement");
    s.bind(1, player);
    while (s.step() == SQLITE_ROW) out.push_back({s.text(0), s.real(1), s.integer(2)});
    return out;
}

std::optional<SavedGameMetadata> ServicesStore::openSavedGame(std::int64_t player,
                                                              const std::string& name,
                                                              std::int64_t now) {
    if (!impl_->db) return std::nullopt;
    Transaction t(impl_->db);
    if (!t.ok()) return std::nullopt;
    // Opening creates the save at revision 0 if there is none. For an existing one nothing is
    // written and `now` is unused, so opening does not alter its modified time.
    Statement(impl_->db,
              "INSERT OR IGNORE INTO saved_games(player, name, revision, played_ms, modified, "
              "description, data) VALUES(?1, ?2, 0, 0, ?3, '', x'')")
        .bind(1, player)
        .bind(2, name)
        .bind(3, now)
        .run();
    Statement s(impl_->db,
                "SELECT revision, played_ms, modified, description FROM saved_games "
                "WHERE player = ?1 AND name = ?2");
    s.bind(1, player).bind(2, name);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    SavedGameMetadata m = metadataFrom(s, name);
    if (!t.commit()) return std::nullopt;
    return m;
}

std::optional<std::pair<SavedGameMetadata, Bytes>> ServicesStore::readSavedGame(
    std::int64_t player, const std::string& name) {
    if (!impl_->db) return std::nullopt;
    Statement s(impl_->db,
                "SELECT revision, played_ms, modified, description, data FROM saved_games "
                "WHERE player = ?1 AND name = ?2");
    s.bind(1, player).bind(2, name);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    // Everything is copied out of the row here, before the statement is finalised. Column 4 is
    // data, just after the four that metadataFrom reads.
    return std::make_pair(metadataFrom(s, name), s.blob(4));
}

// baseRevision is the revision the caller's copy started from. Success returns the new metadata;
// Conflict returns the stored one, from which the caller can learn the current revision.
std::pair<Status, SavedGameMetadata> ServicesStore::commitSavedGame(
    std::int64_t player, const std::string& name, std::int64_t baseRevision,
    const std::string& description, std::int64_t playedTimeMs, const Bytes& data,
    std::int64_t now) {
    if (!impl_->db) return {Status::Unavailable, {}};
    Transaction t(impl_->db);
    if (!t.ok()) return {Status::Unavailable, {}};
    // Runs on the same connection, so it reads inside this transaction and the revision cannot
    // move before the UPDATE.
    const auto stored = readSavedGame(player, name);
    // The row has to exist, normally through openSavedGame. An UPDATE on a missing row would
    // change nothing and still count as a successful run().
    if (!stored) return {Status::NotFound, {}};
    const SavedGameMetadata& current = stored->first;
    // Another device committed since this one opened: keep the longer-played version.
    if (current.revision != baseRevision && current.playedTimeMs >= playedTimeMs)
        return {Status::Conflict, current};
    // With revision 5 and 60000 ms stored, a commit based on revision 4 with 60000 ms conflicts,
    // since a tie keeps the stored version, but 60001 ms overwrites it as revision 6. Based on
    // revision 5, even a shorter play time is accepted.
    SavedGameMetadata next = current;
    next.revision = current.revision + 1;
    next.playedTimeMs = playedTimeMs;
    next.modified = now;
    next.description = description;
    const bool written = Statement(impl_->db,
                                   "UPDATE saved_games SET revision = ?3, played_ms = ?4, "
                                   "modified = ?5, description = ?6, data = ?7 "
                                   "WHERE player = ?1 AND name = ?2")
                             .bind(1, player)
                             .bind(2, name)
                             .bind(3, next.revision)
                             .bind(4, next.playedTimeMs)
                             .bind(5, now)
                             .bind(6, description)
                             .bindBlob(7, data)
                             .run();
    // If the write or the commit fails the stored version still stands, so its metadata is
    // returned rather than next.
    if (!written || !t.commit()) return {Status::Unavailable, current};
    return {Status::Success, next};
}

std::int64_t ServicesStore::savedGameCount(std::int64_t player) {
    if (!impl_->db) return 0;
    Statement s(impl_->db, "SELECT COUNT(*) FROM saved_games WHERE player = ?1");
    s.bind(1, player);
    return s.step() == SQLITE_ROW ? s.integer(0) : 0;
}

bool ServicesStore::logEvent(std::int64_t player, const std::string& name,
                             const std::string& paramsJson, std::int64_t now) {
    if (!impl_->db) return false;
    Transaction t(impl_->db);
    return t.ok() &&
           Statement(impl_->db,
                     "INSERT INTO events(player, name, params, time) VALUES(?1, ?2, ?3, ?4)")
               .bind(1, player)
               .bind(2, name)
               .bind(3, paramsJson)
               .bind(4, now)
               .run() &&
           t.commit();
}

bool ServicesStore::integrityOk() {
    if (!impl_->db) return false;
    Statement s(impl_->db, "PRAGMA integrity_check");
    // A sound database yields the single row "ok"; otherwise the rows describe the problems found.
    const bool ok = s.step() == SQLITE_ROW && s.text(0) == "ok";
    Statement fk(impl_->db, "PRAGMA foreign_key_check");
    return ok && fk.step() == SQLITE_DONE;
}

// Goes through a real write and commit, since a full disk shows up only then. It calls
// sqlite3_exec directly, so a failure is reported through *why and not logged here.
bool ServicesStore::writable(std::int64_t now, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    sqlite3* db = impl_->db;
    if (!db) return fail("the database is not open");
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the database is read-only");
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(describe(db, sqlite3_extended_errcode(db)));
    // The probe reuses row 1, so repeated checks do not grow the table. sqlite3_exec stops at the
    // first error, which means a failed insert does not reach COMMIT.
    const std::string probe =
        "CREATE TABLE IF NOT EXISTS health(id INTEGER PRIMARY KEY, at INTEGER NOT NULL);"
        "INSERT OR REPLACE INTO health(id, at) VALUES(1, " +
        std::to_string(now) + "); COMMIT";
    rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // The reason is taken before the ROLLBACK, which would replace the connection's error state.
    // The autocommit test skips the rollback when SQLite has already ended the transaction itself.
    const std::string reason = describe(db, sqlite3_extended_errcode(db));
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(reason);
}

// A table name cannot be bound as a parameter, so it is joined into the SQL and has to match this
// list exactly. An unknown name gives -1, distinct from 0 for an empty table; the probe's health
// table is not listed and gives -1 too.
std::int64_t ServicesStore::rowCount(const std::string& table) {
    static const char* const known[] = {"players",      "tokens",      "scores",
                                        "achievements", "saved_games", "events"};
    if (!impl_->db || std::find(std::begin(known), std::end(known), table) == std::end(known))
        return -1;
    Statement s(impl_->db, ("SELECT COUNT(*) FROM " + table).c_str());
    return s.step() == SQLITE_ROW ? s.integer(0) : -1;
}

}  // namespace engine::services
