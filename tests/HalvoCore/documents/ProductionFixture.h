#pragma once

// Projects and storyboard images for the production-document and shot-list tests.

#include "documents/DocumentImage.h"
#include "model/Records.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <map>
#include <memory>
#include <string>

namespace halvo::test {

// A picture with a dark diagonal, so orientation and scaling are visible in the renders.
inline std::string imageBytes(int width, int height, const char *format = "jpeg",
                              QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(180, 205, 230));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(30, 40, 60), std::max(2, width / 60)));
    painter.drawLine(0, 0, width, height);
    painter.fillRect(0, 0, width / 4, height / 4, QColor(200, 60, 50));
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.write(image);
    return out.toStdString();
}

inline std::string keyOf(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// An in-memory media store that counts its look-ups.
struct MediaStore {
    std::map<std::string, std::string> files;
    std::shared_ptr<std::map<std::string, int>> calls = std::make_shared<std::map<std::string, int>>();

    std::string add(const std::string &bytes)
    {
        const std::string key = keyOf(bytes);
        files[key] = bytes;
        return key;
    }
    MediaFunction function() const
    {
        return [files = files, calls = calls](const std::string &key) -> std::optional<std::string> {
            ++(*calls)[key];
            const auto found = files.find(key);
            if (found == files.end())
                return std::nullopt;
            return found->second;
        };
    }
};

inline Stroke stroke(std::vector<Point> points)
{
    return Stroke::make(std::move(points));
}

// A shot with every planning field, camera parameters, two strokes and, when given, an image.
inline Shot fullShot(int n, std::optional<std::string> imageKey = std::nullopt)
{
    Parameters parameters;
    parameters.set("manufacturer", "ARRI 阿莱 Alexa Mini");
    parameters.set("focal", "35mm");
    parameters.set("iso", "800");
    parameters.set("fps", "25");
    Shot shot = Shot::make("S" + std::to_string(n), "镜头 Shot " + std::to_string(n), parameters);
    shot.description = "人物走进房间，停在窗前。She walks in and stops at the window.";
    shot.framing = "中景 Medium";
    shot.movement = "推轨 Dolly in";
    shot.soundDescription = "同期对白 Dialogue";
    shot.shootingOrder = n;
    shot.imageKey = std::move(imageKey);
    shot.strokes = {stroke({{0.1, 0.8}, {0.5, 0.3}, {0.9, 0.8}}), stroke({{0.5, 0.5}})};
    shot.setActions({ShotAction{Uuid::random(), "她转身 Turns"}, ShotAction{Uuid::random(), "看向门口 Looks at the door"}});
    HalvoTake take;
    take.id = Uuid::random();
    take.number = 1;
    take.result = n % 3 == 0 ? TakeResult::good : TakeResult::ng;
    take.stars = 4;
    take.cameraFile = "A001C00" + std::to_string(n % 10);
    take.mixerFile = "T" + std::to_string(n);
    take.notes = "焦点略软 Focus slightly soft";
    take.cameraNumber = n;
    shot.takes.push_back(take);
    return shot;
}

// `shots` shots spread over three acts, with staff, cast and notes; images on every shot when
// `media` is given (four distinct pictures, a JPEG, a portrait JPEG, a PNG and a turned JPEG).
inline Project productionProject(int shots, MediaStore *media = nullptr)
{
    Project project = Project::make("夜行 Night Walk");
    project.director = "李导 Li Dao";
    HalvoMember dp = HalvoMember::make(HalvoRole::cinematographer, "王摄 Wang");
    HalvoMember custom = HalvoMember::make(HalvoRole::custom, "Chen", "无人机 Drone");
    HalvoMember unnamed = HalvoMember::make(HalvoRole::gaffer, "");
    project.setHalvo({dp, custom, unnamed});
    project.setCast({CastMember::make("小林 Lin", "张三 Zhang"), CastMember::make("", "")});
    project.notes = "全片手持为主。Mostly handheld.";
    std::vector<std::string> keys;
    if (media) {
        keys.push_back(media->add(imageBytes(640, 360)));
        keys.push_back(media->add(imageBytes(300, 600)));
        keys.push_back(media->add(imageBytes(400, 300, "png")));
        keys.push_back(media->add(imageBytes(480, 270, "jpeg", QImageIOHandler::TransformationRotate90)));
    }
    for (int a = 0; a < 3; ++a)
        project.acts.push_back(Act::make("第" + std::to_string(a + 1) + "幕 Act " + std::to_string(a + 1)));
    for (int n = 1; n <= shots; ++n) {
        std::optional<std::string> key;
        if (!keys.empty())
            key = keys[std::size_t(n) % keys.size()];
        project.acts[std::size_t(n) % 3].shots.push_back(fullShot(n, key));
    }
    return project;
}

} // namespace halvo::test
