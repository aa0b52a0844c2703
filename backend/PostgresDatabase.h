// The scale-out storage engine: PostgreSQL through libpqxx, a pool of connections.
#pragma once

#include <memory>
#include <string>

#include "backend/ConnectionPool.h"
#include "backend/Database.h"

namespace backend {

class PostgresDatabase final : public Database {
public:
    // Connects once and creates the schema (and options.postgresSchema) when missing; throws
    // StorageError when the server cannot be reached.
    PostgresDatabase(std::string url, const DatabaseOptions& options);
    ~PostgresDatabase() override;

    void Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) override;
    std::string Describe() const override { return description_; }
    std::vector<std::pair<std::string, double>> Saturation() const override {
        return {{"tollgrove_db_connections_leased", static_cast<double>(pool_.Leased())},
                {"tollgrove_db_connections_limit", static_cast<double>(pool_.Capacity())}};
    }

    struct Connection;

private:
    std::unique_ptr<Connection> Open() const;

    std::string url_;
    std::string schema_;
    std::string description_;
    ConnectionPool<Connection> pool_;
};

}  // namespace backend
