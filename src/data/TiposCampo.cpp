/*
 * Maps a result column's Qt meta type to an ADO type code, and reports its defined size. For
 * double columns, the engine's native type id separates fixed-point decimal types from floating
 * ones, so the same meta type can give three different codes.
 */
#include "data/TiposCampo.h"

namespace {
// Native type identifiers that tell a fixed-point column from a floating one.
constexpr int kPgNumeric = 1700;
constexpr int kPgMoney = 790;
constexpr int kOdbcNumeric = 2;
constexpr int kOdbcDecimal = 3;
} // namespace

int TipoAdo(const QSqlField& campo, Motor motor) {
    switch (campo.metaType().id()) {
    case QMetaType::Bool:
        return 11;
    case QMetaType::Short:
    case QMetaType::UShort:
        return 2;
    case QMetaType::Int:
        return 3;
    case QMetaType::UInt:
        return 19;
    case QMetaType::LongLong:
        return 20;
    case QMetaType::ULongLong:
        return 21;
    case QMetaType::Float:
        return 4;
    case QMetaType::Double:
        // PostgreSQL money and numeric, and the ODBC numeric and decimal ids on SQL Server or
        // Oracle, leave the plain double code 5. Any other engine or native id stays 5.
        if (motor == Motor::PostgreSQL && campo.typeID() == kPgMoney) return 6;
        if (motor == Motor::PostgreSQL && campo.typeID() == kPgNumeric) return 131;
        if ((motor == Motor::SqlServer || motor == Motor::Oracle) &&
            (campo.typeID() == kOdbcNumeric || campo.typeID() == kOdbcDecimal))
            return 131;
        return 5;
    case QMetaType::QDate:
        return 133;
    case QMetaType::QTime:
        return 134;
    case QMetaType::QDateTime:
        return 135;
    case QMetaType::QByteArray:
        return 205;
    case QMetaType::QString:
        return 200;
    // Any meta type not listed, such as QTime's neighbours or a user type, gets 12.
    default:
        return 12;
    }
}

// A length of zero or less, which a driver reports when the size is unknown, becomes 0.
int TamanoAdo(const QSqlField& campo) {
    return campo.length() > 0 ? campo.length() : 0;
}
