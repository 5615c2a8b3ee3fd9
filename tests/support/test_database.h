#pragma once

#include "core/db/database.h"

#include <QTemporaryDir>

#include <memory>

// A new salon database (schema, seed rows, administrator "admin" with the
// password "secret") in a folder removed with the fixture.
class TestDatabase
{
public:
    TestDatabase();
    Database &db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    QString path() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};
