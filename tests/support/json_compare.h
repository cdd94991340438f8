#pragma once

#include <QTest>

#include "store/json_file.h"

// QCOMPARE cannot take JSON values (their implicit conversions make its overloads ambiguous);
// this compares them and shows both documents when they differ.
#define TULVEX_COMPARE_JSON(actual, expected)                                            \
    do {                                                                                 \
        const tulvex::store::Json tulvex_actual_ = (actual);                             \
        const tulvex::store::Json tulvex_expected_ = (expected);                         \
        QVERIFY2(tulvex_actual_ == tulvex_expected_,                                     \
                 qPrintable(QStringLiteral("actual %1\nexpected %2")                     \
                                .arg(QString::fromStdString(tulvex_actual_.dump()),      \
                                     QString::fromStdString(tulvex_expected_.dump())))); \
    } while (false)
