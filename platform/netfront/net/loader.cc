// The loader: the fetches under way, each moved on by the channel of its scheme.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <openssl/crypto.h>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/port/slim_dns_peers.h"
#include "platform/netfront/net/about_channel.h"
#include "platform/netfront/net/channel.h"
#include "platform/netfront/net/connection_pool.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/file_channel.h"
#include "platform/netfront/net/http_channel.h"
#include "platform/netfront/net/tls_context.h"
#include "platform/netfront/store/http_cache.h"

namespace nfkit::net {
namespace {

// How soon Pump wants to be called again while a fetch waits for the network.
constexpr int32_t kNetworkPollMs = 20;

}  // namespace

FetchAnswer::~FetchAnswer() { Close(); }

bool FetchAnswer::Answer(bool yes) {
  if (state_ != State::kWaiting) return false;
  state_ = yes ? State::kYes : State::kNo;
  return true;
}

bool FetchAnswer::AnswerLogin(bool ok, std::string user, std::string password) {
  const bool waiting = state_ == State::kWaiting;
  if (waiting && ok) {
    user_ = std::move(user);
    password_ = std::move(password);
  }
  if (!password.empty()) OPENSSL_cleanse(password.data(), password.size());
  return waiting && Answer(ok);
}

void FetchAnswer::Close() {
  state_ = State::kClosed;
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
  password_.clear();
}

struct Loader::Impl {
  // One fetch: its client hears of it through here, and never again once it is over.
  struct Fetch : FetchEvents {
    FetchId id = 0;
    FetchClient* client = nullptr;
    FetchProgress progress;
    bool over = false;  // it ended, or was cancelled
    std::unique_ptr<Channel> channel;
    Reservation memory;  // the record and its request, on the kit heap
    // Body bytes the client has not taken yet (from `heldAt` on), and whether the end has come
    // behind them.
    std::string held;
    size_t heldAt = 0;
    bool completeWaits = false;
    int64_t bodyBytes = 0;  // decoded body bytes the channel gave

    bool Response(const FetchResponse& response) override {
      if (!over) client->OnResponse(response);
      return !over;
    }
    bool Body(const char* data, size_t length) override {
      if (over) return false;
      bodyBytes += static_cast<int64_t>(length);
      const int64_t most = client->MaxBodyBytes();
      if (most >= 0 && bodyBytes > most) {
        Fail(kErrorContentTooBig);
        return false;
      }
      if (BodyHeld()) {
        held.append(data, length);
        return true;
      }
      const size_t taken = std::min(client->OnBodyData(data, length), length);
      if (!over && taken < length) {
        held.assign(data + taken, length - taken);
        heldAt = 0;
      }
      return !over;
    }
    void Complete() override {
      if (over) return;
      if (BodyHeld()) {
        completeWaits = true;
        return;
      }
      over = true;
      client->OnComplete();
    }
    void Fail(int32_t contentError) override {
      if (over) return;
      over = true;
      held.clear();
      heldAt = 0;
      client->OnFailed(contentError);
    }
    void SetProgress(int64_t received, int64_t total) override { progress = {received, total}; }
    Decision Redirect(const FetchRedirect& redirect, const FetchAnswerRef& later) override {
      if (over) return Decision::kStop;
      const Decision decision = client->OnRedirect(redirect, later);
      return over ? Decision::kStop : decision;
    }
    Decision Login(const LoginChallenge& challenge, const FetchAnswerRef& later) override {
      if (over) return Decision::kStop;
      const Decision decision = client->OnLogin(challenge, later);
      return over ? Decision::kStop : decision;
    }
    Decision Certificate(const CertificateQuestion& question,
                         const FetchAnswerRef& later) override {
      if (over) return Decision::kStop;
      const Decision decision = client->OnServerCertificate(question, later);
      return over ? Decision::kStop : decision;
    }
    bool BodyHeld() const override { return heldAt < held.size(); }

    // Offers the bytes the client left to it again: whether it took any.
    bool OfferHeld() {
      if (over || !BodyHeld()) return false;
      const size_t left = held.size() - heldAt;
      const size_t taken = std::min(client->OnBodyData(held.data() + heldAt, left), left);
      heldAt += taken;
      if (!BodyHeld()) {
        held.clear();
        heldAt = 0;
        if (completeWaits && !over) {
          over = true;
          client->OnComplete();
        }
      }
      return taken > 0;
    }
  };

  explicit Impl(TBrowser* browser) : pool(browser) {
    context.browser = browser;
    context.pool = &pool;
    context.tls = &tls;
    context.acceptedCertificates = &acceptedCertificates;
    context.buffer = buffer.get();
    slimDNSInitializePeer(nullptr, nullptr, &context.dnsTickets);
  }

  Fetch* Find(FetchId id) const {
    for (const auto& fetch : fetches) {
      if (fetch->id == id && !fetch->over) return fetch.get();
    }
    return nullptr;
  }

  // Declared first, destroyed last: the channels give their connections back to it.
  TlsContext tls;
  ConnectionPool pool;
  ChannelContext context;
  std::map<std::string, std::string> acceptedCertificates;
  std::unique_ptr<char[]> buffer{new char[ChannelContext::kBufferSize]};
  Reservation bufferMemory;  // taken with the first fetch
  std::vector<std::unique_ptr<Fetch>> fetches;
  std::vector<Fetch*> awaiting;  // Pump's list of fetches waiting for their sockets
  size_t nextAwaited = 0;        // which of them Pump waits for, in turn
  FetchId lastId = 0;
  bool pumping = false;
};

Loader::Loader(TBrowser* browser) : impl_(new Impl(browser)) {}

Loader::~Loader() { delete impl_; }

void Loader::SetSettings(const NetSettings& settings) {
  impl_->context.settings = settings;
  impl_->context.settings.maxStreams = std::max(1, settings.maxStreams);
  if (impl_->context.cache != nullptr) {
    impl_->context.cache->SetLimits(settings.cacheSize, settings.cacheEntries);
  }
}

void Loader::SetStores(store::CookieJar* cookies, store::HttpCache* cache) {
  impl_->context.cookies = cookies;
  impl_->context.cache = cache;
  if (cache != nullptr) {
    cache->SetLimits(impl_->context.settings.cacheSize, impl_->context.settings.cacheEntries);
  }
}

void Loader::SetLoginStore(store::LoginStore* logins) { impl_->context.logins = logins; }

void Loader::SetTrustedRoots(const TCertList* roots) { impl_->context.roots = roots; }

void Loader::SetUtcClock(UtcClock clock) { impl_->context.clock = clock; }

FetchId Loader::Start(FetchRequest request, FetchClient* client) {
  if (client == nullptr) return 0;
  if (impl_->bufferMemory.Bytes() == 0 && !impl_->bufferMemory.Resize(ChannelContext::kBufferSize)) {
    return 0;
  }
  auto fetch = std::make_unique<Impl::Fetch>();
  int64_t held = sizeof(Impl::Fetch) + sizeof(HttpChannel) + request.url.size() +
                 request.body.size();
  for (const Header& header : request.headers) held += header.name.size() + header.value.size();
  if (!fetch->memory.Resize(held)) return 0;
  fetch->client = client;
  fetch->id = impl_->lastId = impl_->lastId == INT32_MAX ? 1 : impl_->lastId + 1;
  const std::string scheme = url::Scheme(request.url);
  if (scheme == "file" && !impl_->context.settings.localFilesOff) {
    fetch->channel = std::make_unique<FileChannel>(impl_->context, request.url, *fetch);
  } else if (scheme == "about") {
    fetch->channel = std::make_unique<AboutChannel>(request.url, *fetch);
  } else {
    // http: and https:, and any address the HTTP channel refuses with its error (file: while
    // local files are off among them).
    fetch->channel = std::make_unique<HttpChannel>(impl_->context, std::move(request), *fetch);
  }
  const FetchId id = fetch->id;
  impl_->fetches.push_back(std::move(fetch));
  return id;
}

void Loader::Cancel(FetchId id) {
  Impl::Fetch* fetch = impl_->Find(id);
  if (fetch == nullptr) return;
  fetch->over = true;
  // Inside Pump the fetch may be the one whose client is being called: Pump removes it.
  if (!impl_->pumping) {
    std::erase_if(impl_->fetches, [&](const auto& each) { return each.get() == fetch; });
  }
}

FetchProgress Loader::Progress(FetchId id) const {
  const Impl::Fetch* fetch = impl_->Find(id);
  return fetch != nullptr ? fetch->progress : FetchProgress{};
}

int32_t Loader::Pump(int32_t nowMs) {
  Impl& impl = *impl_;
  if (impl.fetches.empty()) return -1;
  impl.pumping = true;
  bool moved = false;
  int32_t due = kNetworkPollMs;
  impl.awaiting.clear();
  // Fetches started from inside a client's call wait for the next pass.
  const size_t count = impl.fetches.size();
  for (size_t i = 0; i < count; ++i) {
    Impl::Fetch* fetch = impl.fetches[i].get();
    if (fetch->over) continue;
    moved |= fetch->OfferHeld();
    if (fetch->over) continue;
    const ChannelStep step = fetch->channel->Advance(nowMs);
    moved |= step.moved;
    if (step.dueMs >= 0) due = std::min(due, step.dueMs);
    if (step.awaitsSocket) impl.awaiting.push_back(fetch);
  }
  if (!moved && !impl.awaiting.empty()) {
    Impl::Fetch* fetch = impl.awaiting[impl.nextAwaited++ % impl.awaiting.size()];
    if (!fetch->over && fetch->channel->AwaitSocket()) {
      moved |= fetch->channel->Advance(nowMs).moved;
    }
  }
  impl.pumping = false;
  const bool started = impl.fetches.size() > count;
  std::erase_if(impl.fetches, [](const auto& fetch) { return fetch->over; });
  if (impl.fetches.empty()) return -1;
  return moved || started ? 0 : due;
}

void Loader::CloseIdleConnections() { impl_->pool.CloseIdle(); }

}  // namespace nfkit::net
