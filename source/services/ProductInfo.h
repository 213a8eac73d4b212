#pragma once

/** Fixed texts of the product: names, folder pieces and the strings its files rely on. */
namespace ProductInfo
{
inline constexpr const char* productName = "Tessara";
inline constexpr const char* makerName = "Velmora";
/** The project's version, as the build gives it to every format. */
inline constexpr const char* version = JucePlugin_VersionString;

/** The four-character build identifier shown after the version. */
inline constexpr const char* buildIdentifier = "T2A7";

/** The path piece between the data root and the product name of the presets folder;
    nine characters, carrying its own separators. */
inline constexpr const char* presetsPathPiece = "/Presets/";

inline constexpr const char* factoryBank = "Factory";
inline constexpr const char* initPresetName = "(Init)";
inline constexpr const char* presetExtension = ".vlp";

/** The name prefix of the hidden siblings that files and folders are written to before
    they are swapped in. */
inline constexpr const char* stagingPrefix = ".corvel-";

inline constexpr const char* inputBusName = "Input";
inline constexpr const char* outputBusName = "Output";

/** Every state element begins with its tag, so every preset file holds this text
    within its first 4096 bytes. */
inline constexpr const char* presetMarker = "<Tessara_SETTINGS";

/** What savePresetFile returns when the written file does not check out. */
inline constexpr const char* presetWriteError =
    "The preset file could not be written. Check that the disk has space and "
    "that the presets folder can be written to.";

/** Maker-wide settings keys. */
namespace Keys
{
inline constexpr const char* swapMouseButtons = "VL-LHMouse";
inline constexpr const char* accelerateGui = "VL-AccelerateGUI";
inline constexpr const char* notificationsOn = "VL-pn1";
inline constexpr const char* darkMode = "VL-DarkMode";

inline constexpr const char* windowSize = "WindowSize";
inline constexpr const char* brightness = "Brightness";
inline constexpr const char* contrast = "Contrast";
inline constexpr const char* showDotTail = "ShowDotTail";
} // namespace Keys
} // namespace ProductInfo
