#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace stampede::sdk {

// Where a banner is anchored on screen.
enum class AdPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

// The device orientation an app-open ad is requested for.
enum class ScreenOrientation : std::int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

const char* toString(AdPosition position);
const char* toString(ScreenOrientation orientation);

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;

    static const AdSize Banner;           // 320 x 50
    static const AdSize MediumRectangle;  // 300 x 250

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// The request sent with every load. The game only ever sends the default one
// (no keywords, no extras), so it carries nothing.
struct AdRequest {};

// What the network says about the response behind a loaded ad (or a failed
// load). Its text may be empty.
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName, std::string text)
        : responseId_(std::move(responseId)),
          adapterClassName_(std::move(adapterClassName)),
          text_(std::move(text)) {}

    const std::string& GetResponseId() const { return responseId_; }
    const std::string& GetMediationAdapterClassName() const { return adapterClassName_; }
    const std::string& ToString() const { return text_; }

private:
    std::string responseId_;
    std::string adapterClassName_;
    std::string text_;
};

// A failure reported by AdMob: a code, a message and the error domain.
class AdError {
public:
    static constexpr const char* kDomain = "com.google.android.gms.ads";

    // Load error codes.
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
    // Full-screen show error codes.
    static constexpr int kShowInternalError = 0;
    static constexpr int kAdReused = 1;
    static constexpr int kAdNotReady = 2;
    static constexpr int kAppNotInForeground = 3;

    AdError() = default;
    AdError(int code, std::string message, std::string domain = kDomain)
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}

    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }
    // One line for logs: "Code: 3, Message: No fill., Domain: ...".
    std::string ToString() const;

private:
    int code_ = kInternalError;
    std::string message_;
    std::string domain_ = kDomain;
};

// A failed load: the error plus the response information of the request.
class LoadAdError : public AdError {
public:
    LoadAdError() = default;
    LoadAdError(int code, std::string message, ResponseInfo info = {})
        : AdError(code, std::move(message)), responseInfo_(std::move(info)) {}

    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }

private:
    ResponseInfo responseInfo_;
};

// Revenue of one paid impression.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    PrecisionType precision = PrecisionType::Unknown;
};

// What a rewarded ad grants when watched; the game pays its own fixed amount.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Outcome of starting the AdMob SDK, one entry per mediation adapter.
struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State state = State::NotReady;
    std::string description;
    int latencyMillis = 0;
};

class InitializationStatus {
public:
    InitializationStatus() = default;
    explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters)
        : adapters_(std::move(adapters)) {}
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }

private:
    std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace stampede::sdk
