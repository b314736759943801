#pragma once
// A temporary folder for a test, removed with it.

#include <QTemporaryDir>

#include <gtest/gtest.h>

struct TempDir {
    QTemporaryDir dir;
    TempDir() { EXPECT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }
};
