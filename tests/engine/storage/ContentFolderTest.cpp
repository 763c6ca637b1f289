/*
 * Runs ContentFolder and LoadTextAsset against a small real folder tree built afresh for each
 * test. The cases separate two kinds of failure: a missing file gives an empty answer silently,
 * while a path that is not a plain one inside the folder gives an empty answer and an error in the
 * log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/TextAsset.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;
using enginetest::WriteFileBytes;

class StorageContentFolder : public ::testing::Test {
  protected:
    StorageContentFolder() {
        // The explicit length of 10 keeps the two trailing zero bytes; without it the string would
        // end after 8.
        WriteFileBytes(temp / "content/pictures/b.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        WriteFileBytes(temp / "content/pictures/a.png", "a");
        WriteFileBytes(temp / "content/pictures/C.png", "C");
        WriteFileBytes(temp / "content/pictures/notes.txt", "n");
        WriteFileBytes(temp / "content/pictures/.png", "no name");
        WriteFileBytes(temp / "content/pictures/nested/d.png", "d");
        WriteFileBytes(temp / "content/books/chapter1.txt", "\xEF\xBB\xBFrow 1\nrow 2\n");
        // Lies beside the content folder, so "../secret.txt" names a file that really exists and a
        // refusal cannot be mistaken for a missing file.
        WriteFileBytes(temp / "secret.txt", "outside");
    }

    // Must stay above content: members are built in order, and content takes its path from temp.
    TempFolder temp;
    ContentFolder content{temp / "content"};
};

TEST_F(StorageContentFolder, ReadsBytesExactlyAndTextWithoutByteOrderMark) {
    EXPECT_EQ(content.ReadBytes("pictures/b.png"), std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(content.ReadBytes("books/chapter1.txt"), "\xEF\xBB\xBFrow 1\nrow 2\n");
    EXPECT_EQ(content.ReadText("books/chapter1.txt"), "row 1\nrow 2\n");
    EXPECT_TRUE(content.Exists("pictures/a.png"));
}

TEST_F(StorageContentFolder, MissingFilesAnswerNothingWithoutLogging) {
    LogCapture log;
    EXPECT_EQ(content.ReadBytes("pictures/missing.png"), std::nullopt);
    EXPECT_EQ(content.ReadText("pictures"), std::nullopt);  // a folder is not a file
    EXPECT_FALSE(content.Exists("pictures/missing.png"));
    EXPECT_TRUE(content.List("sounds", ".ogg").empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StorageContentFolder, ListsFilesOfOneFolderSorted) {
    // The order is by byte value, so capital "C" comes before "a". A file called just ".png" is
    // not matched by the extension, and nested/d.png shows that subfolders are not entered.
    EXPECT_EQ(content.List("pictures", ".png"),
              (std::vector<std::string>{"C.png", "a.png", "b.png"}));
    EXPECT_EQ(content.List("pictures", ""),
              (std::vector<std::string>{".png", "C.png", "a.png", "b.png", "notes.txt"}));
    // An empty path means the content folder itself, which here holds only folders.
    EXPECT_EQ(content.List("", ".txt"), std::vector<std::string>{});
}

TEST_F(StorageContentFolder, RefusesPathsOutsideTheFolder) {
    LogCapture log;
    EXPECT_EQ(content.ReadBytes("../secret.txt"), std::nullopt);
    EXPECT_EQ(content.ReadText("/etc/passwd"), std::nullopt);
    // The same file written with a forward slash exists, so it is the backslash that gets this
    // refused.
    EXPECT_FALSE(content.Exists("pictures\\a.png"));
    EXPECT_TRUE(content.List("pictures/../..", "").empty());
    // Each of the four calls above must log exactly one error, in call order.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "ContentFolder: refused path outside the content folder: ../secret.txt",
                  "ContentFolder: refused path outside the content folder: /etc/passwd",
                  "ContentFolder: refused path outside the content folder: pictures\\a.png",
                  "ContentFolder: refused path outside the content folder: pictures/../.."}));
}

TEST_F(StorageContentFolder, TextAssetIsNamedAfterItsFile) {
    auto asset = LoadTextAsset(content, "books/chapter1.txt");
    ASSERT_TRUE(asset);
    // The name drops both the folder and the extension.
    EXPECT_EQ(asset->name, "chapter1");
    EXPECT_EQ(asset->text, "row 1\nrow 2\n");
    EXPECT_EQ(LoadTextAsset(content, "books/chapter9.txt"), std::nullopt);
}

}  // namespace
}  // namespace engine
