#include "RelatedFixture.h"

#include "RelatedPreviewModel.h"

#include "documents/HeifImages.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using Preview = pages::RelatedPreviewModel;

// A phone picture linked as a related file previews as an image and decodes as the preview's
// image view reads it (through the image readers the program registers at start).
TEST_F(RelatedTest, AHeicFromAnotherProgramPreviewsAsAnImage)
{
    registerHeifImages();
    const QString png = file("source.png");
    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString heic = dir.filePath("files/IMG_0002.HEIC");
    ASSERT_EQ(QProcess::execute("heif-enc", {"-o", heic, png}), 0);

    Preview preview;
    store->preferences().setLanguage("en");
    preview.setStore(store.get());
    ASSERT_TRUE(preview.begin(pid(), idOf(link(RelatedFileKind::file, heic))));
    EXPECT_EQ(preview.area(), Preview::File);
    // The file is read on a worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.fileFormat() != Preview::Reading; }, 10000));
    EXPECT_EQ(preview.fileFormat(), Preview::Image);
    QImageReader reader(preview.path());
    reader.setAutoTransform(true);
    EXPECT_EQ(reader.read().size(), QSize(12, 9));
}

} // namespace
} // namespace halvo::test
