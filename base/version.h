// The version of the system, the same for every program: the project's
// version and, when built from a checkout, the commit it was built from.
#ifndef ZOL_BASE_VERSION_H_
#define ZOL_BASE_VERSION_H_

namespace zol {

// "3.0.0"
const char* ProjectVersion();
// The commit's short hash, with "-modified" when the checkout had changes;
// empty when not built from a checkout.
const char* SourceCommit();

}  // namespace zol

#endif  // ZOL_BASE_VERSION_H_
