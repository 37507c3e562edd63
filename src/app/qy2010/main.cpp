#include "QuillaryProgram.h"

int main(int argc, char* argv[])
{
    return RunQuillary(argc, argv);
}
