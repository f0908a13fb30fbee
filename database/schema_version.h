// The version of the central tables: zolsync writes tables of this version
// (and upgrades older ones to it), zolweb reads tables of this version.
#ifndef ZOL_DATABASE_SCHEMA_VERSION_H_
#define ZOL_DATABASE_SCHEMA_VERSION_H_

namespace zol {

inline constexpr int kSchemaVersion = 3;

}  // namespace zol

#endif  // ZOL_DATABASE_SCHEMA_VERSION_H_
