#pragma once

// The number of files a process may hold open at once.
namespace DescriptorLimit {

// Raises the soft limit to the hard one: a restore holds one descriptor for each folder it works
// in, and the usual soft limit of 1,024 is far below what the system lets a process have.
void RaiseToHard();

} // namespace DescriptorLimit
