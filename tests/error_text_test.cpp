/*
 * Checks by example how an error box gets its title from the program's path and its text from the
 * message.
 */
#include "error_text.h"

#include <gtest/gtest.h>

using namespace morvo;

// The folders go first, then everything from the name's first dot: "Morvo.Net.Tool" leaves
// "Morvo".
TEST(ErrorBox, TitleIsTheProgramFileNameInLowerCaseAfterItsFirstCharacter)
{
    EXPECT_EQ(application_title("/usr/local/bin/morvo"), "morvo");
    EXPECT_EQ(application_title("/opt/MORVO.exe"), "Morvo");
    EXPECT_EQ(application_title("Morvo.Net.Tool"), "Morvo");
    EXPECT_EQ(application_title("/a.b/NetPlot"), "Netplot");
    EXPECT_EQ(application_title(""), "");
}

// In ASCII '1' comes after '.', so "Port 631" gains a stop, while '!' and ')' come before it.
TEST(ErrorBox, AFullStopFollowsMessagesEndingAfterDotInSortOrder)
{
    EXPECT_EQ(error_box_text("Division by zero"), "Division by zero.");
    EXPECT_EQ(error_box_text("Printer selected is not valid"), "Printer selected is not valid.");
    EXPECT_EQ(error_box_text("Done."), "Done.");
    EXPECT_EQ(error_box_text("Stop!"), "Stop!");
    EXPECT_EQ(error_box_text("Port 631"), "Port 631.");
    EXPECT_EQ(error_box_text("(none)"), "(none)");
    EXPECT_EQ(error_box_text(""), "");
}
