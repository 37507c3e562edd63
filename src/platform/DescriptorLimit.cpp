/*
 * Lifts the open-file soft limit to the hard one, doing nothing when the read fails or the limit
 * is already at the hard one.
 */
#include "DescriptorLimit.h"

#include <sys/resource.h>

namespace DescriptorLimit {

void RaiseToHard()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace DescriptorLimit
