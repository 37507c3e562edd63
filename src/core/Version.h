#pragma once

// The product's name and version, as the about box, the update check and the messages show them.
inline constexpr const char* ProductName = "Quillary";
inline constexpr const char* ProductVersion = "2010.1.0";
inline constexpr const char* ServicePack = "";
inline constexpr const char* CopyrightLine = "Copyright (c) 2010 Quillary";
