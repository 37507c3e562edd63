/*
 * Starts the Quillary program after raising the open-descriptor limit to its hard maximum.
 */
#include "QuillaryProgram.h"
#include "platform/DescriptorLimit.h"

int main(int argc, char* argv[])
{
    DescriptorLimit::RaiseToHard();
    return RunQuillary(argc, argv);
}
