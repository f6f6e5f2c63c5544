Attribute VB_Name = "Module1"
Option Explicit
Option Base 1

Private Const MAX_ITEMS As Long = 10, NAME_ = "x"
Public counter As Long, items(1 To 10) As String * 20

Public Sub Main()
    Dim i As Long, total As Double
    On Error GoTo Failed
    For i = 1 To MAX_ITEMS Step 2
        total = total + i ^ 2 Mod 7 \ 3
        If total > 100 Then Exit For Else Debug.Print "t="; total
    Next i
    MsgBox "Total: " & Format$(total, "0.00"), vbOKOnly, Title:="Sum"
    Exit Sub
Failed:
    Resume Next
End Sub
