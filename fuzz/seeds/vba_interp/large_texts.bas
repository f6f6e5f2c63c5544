Sub SearchLoop()
  Dim s As String, n As Long
  s = String(100000, "a") & "b"
  Do
    n = n + InStr(s, "b") + InStr(1, s, "B", vbTextCompare) + InStrRev(s, "A", -1, vbTextCompare)
  Loop
End Sub
Sub BuildHuge()
  Dim s As String, parts
  s = Replace(String(200000, "a"), "a", String(100, "a"))
  parts = Split(String(200000, ","), ",")
End Sub
Sub FormatHuge()
  Dim s As String
  s = Format(1, String(1000000, "0"))
End Sub
Sub CompareLoop()
  Dim s As String, t As String, n As Long
  s = String(100000, "a")
  t = s & ""
  Do
    n = n + StrComp(s, t, vbTextCompare) + Len(UCase(s)) - (s Like "*[bc]*")
    Mid(t, 2, 1) = "c"
  Loop
End Sub
Sub ArrayLoop()
  Dim a(), b
  ReDim a(30000)
  Do
    b = a
    b(0) = Join(Split(String(1000, ","), ","), "x")
  Loop
End Sub
