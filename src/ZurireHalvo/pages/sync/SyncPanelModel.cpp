#include "SyncPanelModel.h"

#include "BilingualTexts.h"

#include "cloud/HalvoCloudSync.h"
#include "sync/SyncLogin.h"

#include <QTimer>

#include <utility>

namespace halvo::pages {

namespace {

using Text = BilingualText;

constexpr Text panelTexts[] = {
    {"syncNow", "Sync now", "立即同步"},
    {"pause", "Pause sync", "暂停同步"},
    {"enable", "Enable personal sync…", "启用个人四端同步…"},
    {"signOut", "Sign out of sync", "退出同步账号"},
    {"intro",
     "Use the same Zurire Halvo account on Linux, iPhone, iPad and Windows. Offline work and manual "
     "backups remain available.",
     "登录同一个 Zurire Halvo 账号，自动合并 Linux、iPhone、iPad 与 Windows 的项目。离线与手动备份始终保留。"},
    {"identityPlaceholder", "Sync email or username", "同步邮箱或用户名"},
    {"passwordPlaceholder", "Password", "密码"},
    {"signIn", "Sign in", "登录"},
    {"signUp", "Create sync account", "注册同步账号"},
    {"usernameNote",
     "Administrator-created usernames can sign in directly. Use an email for self-registration. This "
     "sync account is separate from the Supabase dashboard account.",
     "用户名账号由管理员创建，可直接登录；自行注册请用邮箱。这是软件同步账号，与 Supabase 管理账号分开。"},
    {"reviewNote", "All versions are retained. You can keep working and review them later.",
     "差异版本全部保留；可以先继续记录，再决定使用哪个版本。"},
    {"enableTitle", "Enable personal sync on this device?", "启用这台设备的个人同步？"},
    {"enableMessage",
     "Projects and storyboard images will merge with this account’s private cloud library. An empty "
     "cloud never clears local data. Linked files and original camera/audio media are not uploaded "
     "automatically.",
     "这台设备上的剧组项目和分镜图片将与该账号的私有云库合并。不会以云端空库覆盖本机，也不会自动上传关联文件、原视频或"
     "录音。"},
    {"enableConfirm", "Keep local data and start merging", "保留本机内容并开始合并"},
    {"switchMessage",
     "The original account’s projects, images and queued changes stay in place. This account opens "
     "its own library without copying projects. Sign in to the original account to return.",
     "原账号的项目、图片和待同步记录原位保留。这个账号只打开自己的资料库，不自动复制原项目。以后登录原账号可切回。"},
    {"switchConfirm", "Keep existing data and open separate library", "保留原资料，打开独立资料库"},
    {"cancel", "Cancel", "取消"},
};

constexpr Text statusTexts[] = {
    {"synced", "Synced", "已同步"},
    {"syncing", "Syncing…", "正在同步…"},
    {"pending", "Saved locally · pending sync", "已保存到本机，等待同步"},
    {"offline", "Sync will retry · available offline", "同步待重试，本机可继续使用"},
    {"paused", "Sync paused · saving locally", "同步已暂停，本机继续保存"},
    {"restricted", "Other projects synced · restricted drafts retained", "其他项目已同步，有离线草稿保留"},
    {"updates", "Shared updates available · choose Sync", "共享项目有更新，点击 Sync 合并"},
    {"conflict", "Updates received · review versions", "已收到更新，有版本待确认"},
};

QString displayName(const std::optional<HalvoCloudSession> &session)
{
    const std::string email = session ? session->user.email.value_or(std::string()) : std::string();
    return QString::fromStdString(SyncLoginIdentity::displayName(email));
}

// Spaces and tabs only: a line break counts as typed text.
bool blankIdentity(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

SyncPanelModel::SyncPanelModel(QObject *parent) : QObject(parent) { }

void SyncPanelModel::setAccount(AccountSync *account)
{
    if (m_account == account)
        return;
    if (m_account)
        disconnect(m_account, nullptr, this, nullptr);
    m_account = account;
    if (account)
        connect(account, &AccountSync::changed, this, &SyncPanelModel::changed);
    Q_EMIT accountChanged();
    Q_EMIT changed();
}

void SyncPanelModel::setIdentity(const QString &text)
{
    if (m_identity == text)
        return;
    m_identity = text;
    Q_EMIT identityChanged();
    Q_EMIT changed();
}

void SyncPanelModel::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    Q_EMIT passwordChanged();
    Q_EMIT changed();
}

HalvoCloudSync *SyncPanelModel::client() const { return m_account ? m_account->client() : nullptr; }

bool SyncPanelModel::english() const { return m_account && m_account->english(); }

QString SyncPanelModel::statusText(const QString &state, bool english)
{
    for (const Text &t : statusTexts)
        if (state == QLatin1String(t.name))
            return pick(t, english);
    return english ? QStringLiteral("Saved on this device") : QStringLiteral("仅保存到本机");
}

QString SyncPanelModel::statusText() const { return statusText(m_account ? m_account->state() : QString(), english()); }

bool SyncPanelModel::syncing() const { return m_account && m_account->syncing(); }

bool SyncPanelModel::signedIn() const
{
    const HalvoCloudSync *c = client();
    return c && c->session();
}

bool SyncPanelModel::syncOn() const
{
    const HalvoCloudSync *c = client();
    return c && c->session() && (c->ephemeral() || c->syncEnabled());
}

QString SyncPanelModel::accountName() const
{
    const HalvoCloudSync *c = client();
    return c ? displayName(c->session()) : QString();
}

bool SyncPanelModel::canSubmit() const { return !syncing() && !blankIdentity(m_identity) && !m_password.isEmpty(); }

QString SyncPanelModel::detail() const { return m_account ? m_account->detail() : QString(); }

int SyncPanelModel::reviewCount() const { return m_account ? int(m_account->conflictCount()) : 0; }

QString SyncPanelModel::reviewButtonText(int count, bool english)
{
    return english ? QStringLiteral("Review %1 version differences").arg(count)
                   : QStringLiteral("查看 %1 处版本差异").arg(count);
}

QString SyncPanelModel::accountSwitchTitle() const
{
    const HalvoCloudSync *c = client();
    const QString name = c ? displayName(c->pendingAccountSession()) : QString();
    return english() ? QStringLiteral("Open a separate library for ") + name + QLatin1Char('?')
                     : QStringLiteral("为 ") + name + QStringLiteral(" 打开独立资料库？");
}

QVariantMap SyncPanelModel::texts() const { return textMap(panelTexts, english()); }

void SyncPanelModel::shown()
{
    if (m_account)
        m_account->start();
    Q_EMIT changed();
}

void SyncPanelModel::login(bool signup)
{
    if (m_account)
        m_account->start();
    QTimer::singleShot(0, this, [this, signup] {
        if (HalvoCloudSync *c = client())
            c->login(m_identity, m_password, signup);
        setPassword(QString());
        const HalvoCloudSync *c = client();
        setDialogs(m_confirmEnable, c && c->pendingAccountSession(), m_reviewOpen);
        Q_EMIT changed();
    });
}

void SyncPanelModel::syncNow()
{
    QTimer::singleShot(0, this, [this] {
        if (HalvoCloudSync *c = client())
            c->syncNow(std::nullopt, true);
        Q_EMIT changed();
    });
}

void SyncPanelModel::pauseSync()
{
    if (HalvoCloudSync *c = client())
        c->pause();
    Q_EMIT changed();
}

void SyncPanelModel::askEnable() { setDialogs(true, m_confirmAccountSwitch, m_reviewOpen); }
void SyncPanelModel::cancelEnable() { setDialogs(false, m_confirmAccountSwitch, m_reviewOpen); }

void SyncPanelModel::acceptEnable()
{
    setDialogs(false, m_confirmAccountSwitch, m_reviewOpen);
    if (HalvoCloudSync *c = client())
        c->enable();
    Q_EMIT changed();
}

void SyncPanelModel::signOut()
{
    if (HalvoCloudSync *c = client())
        c->logout();
    Q_EMIT changed();
}

void SyncPanelModel::acceptAccountSwitch()
{
    setDialogs(m_confirmEnable, false, m_reviewOpen);
    if (HalvoCloudSync *c = client())
        c->confirmAccountSwitch();
    Q_EMIT changed();
}

void SyncPanelModel::cancelAccountSwitch()
{
    setDialogs(m_confirmEnable, false, m_reviewOpen);
    if (HalvoCloudSync *c = client())
        c->declineAccountSwitch();
    Q_EMIT changed();
}

void SyncPanelModel::openReview() { setDialogs(m_confirmEnable, m_confirmAccountSwitch, true); }
void SyncPanelModel::closeReview() { setDialogs(m_confirmEnable, m_confirmAccountSwitch, false); }

void SyncPanelModel::setDialogs(bool enable, bool accountSwitch, bool review)
{
    if (std::exchange(m_confirmEnable, enable) == enable
        && std::exchange(m_confirmAccountSwitch, accountSwitch) == accountSwitch
        && std::exchange(m_reviewOpen, review) == review)
        return;
    Q_EMIT dialogsChanged();
}

} // namespace halvo::pages
