// The fixed texts of a compare file, in the order they are written. "\n" becomes CR LF on
// disk through the text stream.
#pragma once

inline constexpr const char* kReportIntroduction =
    "This is the COMPARE file created by Varnock\n\nThis compare file is for the installation "
    "of:\n";
// Follows the description, which has no line end of its own.
inline constexpr const char* kReportExplanation =
    "\n\n"
    "Every line of your current configuration files is compared to every\n"
    "line of your backup files, then every line of your backups is\n"
    "compared to your current configuration files. Varnock places each\n"
    "line that is not found in the COMPARE file.\n"
    "If a line appears in both comparisons, this shows that at least one\n"
    "character has changed in that line, meaning that specific\n"
    "setting has changed. The first line shows the new setting, and\n"
    "the second line shows the old setting.\n"
    "If a line appears in just one comparison, this\n"
    "means that line was either added or deleted, depending which\n"
    "compare it was from (current - backup or backup - current).\n"
    "If you see :DOS or [Fonts] or [Windows], these are section\n"
    "headings of the appropriate files. Listing these with the changes\n"
    "will help you to find where this line is in the configuration\n"
    "file, since most configuration files are broken down into\n"
    "sections, which are divided by [sectionheading] markers.\n\n";

inline constexpr const char* kSectionSeparator = " \n";
inline constexpr const char* kRuleLine =
    "==================================================================\n";
// The Windows directory section's rule line is shorter than all the others.
inline constexpr const char* kShortRuleLine =
    "==========================================================\n";
inline constexpr const char* kPassDivider = "- - -\n";
inline constexpr const char* kSameTimeNote = "No differences found (files have same date/time.)\n";
inline constexpr const char* kAddedNote =
    "Lines below were either CHANGED or ADDED since the last back up.\n";
inline constexpr const char* kNoDifferences = "No differences found.\n";
