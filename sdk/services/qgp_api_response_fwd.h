#pragma once
// Forward declaration of QGPApiResponse (qgp_api_response.h), for headers that only pass it along.

namespace QGame {
template <class T = void>
class QGPApiResponse;
}
